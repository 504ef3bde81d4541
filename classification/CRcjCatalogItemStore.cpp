/*
 * Allocates raw memory block by block and constructs each item in place when it is asked for. A
 * full block is followed by a new one and never resized, so references from Add stay valid while
 * blocks_ itself grows.
 */
#include "classification/CRcjCatalogItemStore.h"

#include <algorithm>
#include <memory>

#include "classification/CRcjCatalogItemCfg.h"

namespace {

constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLargestBlock = 1024;

}  // namespace

CRcjCatalogItemStore::~CRcjCatalogItemStore() {
    std::allocator<CRcjCatalogItemCfg> allocator;
    for (Block& block : blocks_) {
        std::destroy_n(block.items, block.used);
        allocator.deallocate(block.items, block.capacity);
    }
}

CRcjCatalogItemCfg& CRcjCatalogItemStore::Add() {
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
        // Capacities run 16, 32, 64 and so on up to 1024, then stay there.
        const std::size_t capacity =
            blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().capacity, kLargestBlock);
        std::allocator<CRcjCatalogItemCfg> allocator;
        CRcjCatalogItemCfg* items = allocator.allocate(capacity);
        try {
            blocks_.push_back({items, capacity, 0});
        } catch (...) {
            allocator.deallocate(items, capacity);
            throw;
        }
    }
    Block& block = blocks_.back();
    CRcjCatalogItemCfg* item = std::construct_at(block.items + block.used);
    // Counted only after construction, so that the destructor visits constructed items alone.
    ++block.used;
    return *item;
}
