/*
 * Builds items in place in raw blocks of fixed size, so growth moves the block pointers but not
 * the items.
 */
#include "classification/CategoryEntries.h"

#include <memory>

namespace kasys::classification {

CategoryEntries::~CategoryEntries() {
    std::allocator<CRCJCategoryItemCfg> allocator;
    for (CRCJCategoryItemCfg* block : blocks_)
        allocator.deallocate(block, kBlockItems);
}

CRCJCategoryItemCfg& CategoryEntries::Add(CategoryTexts& texts) {
    // The count reaches a multiple of the block size just when all blocks are full: items 0 and
    // 4096 each open one.
    if (count_ % kBlockItems == 0) {
        std::allocator<CRCJCategoryItemCfg> allocator;
        CRCJCategoryItemCfg* block = allocator.allocate(kBlockItems);
        try {
            blocks_.push_back(block);
        } catch (...) {
            allocator.deallocate(block, kBlockItems);
            throw;
        }
    }
    CRCJCategoryItemCfg* item = std::construct_at(&At(count_), texts);
    // Counted only once constructed, so a throwing constructor leaves the number free.
    ++count_;
    return *item;
}

}  // namespace kasys::classification
