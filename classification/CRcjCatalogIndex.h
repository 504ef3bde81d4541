#pragma once

#include <atl/CString.h>

#include <cstdint>
#include <vector>

#include "loading/FunctionRef.h"

class CRcjCatalogItemCfg;

// Answers the catalog searches without visiting the items one by one. The
// items of a tree are numbered in depth-first pre-order, so the descendants
// of an item are the numbers after its own up to the last of its subtree, and
// the first match in pre-order is the smallest matching number in that range.
// Each key table holds (hash of the key, number) pairs sorted by hash, then
// number: a search is a binary search for the hash and the range start,
// followed by an exact comparison of the keys.
class CRcjCatalogIndex {
public:
    // The items are numbered while the tree is built, in pre-order; the key
    // tables are made once all are there.
    CRcjCatalogIndex() = default;
    CRcjCatalogIndex(const CRcjCatalogIndex&) = delete;
    CRcjCatalogIndex& operator=(const CRcjCatalogIndex&) = delete;

    // The next number, given to `item`.
    std::uint32_t Number(CRcjCatalogItemCfg& item);
    // The number given last.
    std::uint32_t LastNumber() const { return static_cast<std::uint32_t>(items_.size() - 1); }
    // Makes the key tables of the numbered items.
    void Complete();

    // The first item numbered in (after, last] with that classification ID, or null.
    CRcjCatalogItemCfg* FindByClassifyId(std::uint32_t after, std::uint32_t last,
                                         const CString& classifyId) const;
    // The first item numbered in (after, last] with that summary name and unit, or null.
    CRcjCatalogItemCfg* FindBySummary(std::uint32_t after, std::uint32_t last,
                                      const CString& summaryName, const CString& unit) const;

    const CString& ClassifyIdOf(std::uint32_t number) const;
    // Calls visit(number, first) for every item after the first (the root)
    // whose classification ID is not empty and was held by an item before
    // it: `first` is the first in pre-order with that ID, the one searches find.
    void ForEachRepeatedClassifyId(
        kasys::loading::FunctionRef<void(std::uint32_t number, std::uint32_t first)> visit) const;

private:
    template <class Matches>
    CRcjCatalogItemCfg* FindFirst(const std::vector<std::uint64_t>& table, std::uint32_t hash,
                                  std::uint32_t after, std::uint32_t last, Matches matches) const;

    std::vector<CRcjCatalogItemCfg*> items_;  // by pre-order number
    std::vector<std::uint64_t> byClassifyId_;
    std::vector<std::uint64_t> bySummary_;
};
