#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classification/CRCJCategoryItemCfg.h"

namespace kasys::classification {

// The items of the category table, in blocks of a fixed size, numbered in
// the order they are made. An item keeps its address until the storage is
// destroyed. Items own nothing (their texts live in the table's
// CategoryTexts), so the storage releases its blocks without destroying the
// items one by one: its destruction takes time in the number of blocks.
class CategoryEntries {
public:
    CategoryEntries() = default;
    CategoryEntries(const CategoryEntries&) = delete;
    CategoryEntries& operator=(const CategoryEntries&) = delete;
    ~CategoryEntries();

    // A new item over `texts`, numbered Count() - 1.
    CRCJCategoryItemCfg& Add(CategoryTexts& texts);
    CRCJCategoryItemCfg& At(std::uint32_t number) const {
        return blocks_[number / kBlockItems][number % kBlockItems];
    }
    std::uint32_t Count() const { return count_; }

private:
    static constexpr std::uint32_t kBlockItems = 4096;

    std::vector<CRCJCategoryItemCfg*> blocks_;
    std::uint32_t count_ = 0;
};

}  // namespace kasys::classification
