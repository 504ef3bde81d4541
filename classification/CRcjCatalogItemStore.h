#pragma once

#include <cstddef>
#include <vector>

class CRcjCatalogItemCfg;

// Storage for the items of a loaded tree: items are made in blocks of growing
// size, keep their addresses until the store is destroyed, and are destroyed
// with it, one after the other.
class CRcjCatalogItemStore {
public:
    CRcjCatalogItemStore() = default;
    CRcjCatalogItemStore(const CRcjCatalogItemStore&) = delete;
    CRcjCatalogItemStore& operator=(const CRcjCatalogItemStore&) = delete;
    ~CRcjCatalogItemStore();

    // A new item, owned by the store.
    CRcjCatalogItemCfg& Add();

private:
    struct Block {
        CRcjCatalogItemCfg* items;
        std::size_t capacity;
        std::size_t used;
    };

    std::vector<Block> blocks_;
};
