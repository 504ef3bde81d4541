#pragma once

#include <loom/access/XmdxElementView.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "loading/FunctionRef.h"
#include "loading/MadeOnFirstUse.h"

// Answers the catalog searches without visiting the items one by one. The
// items of a tree are numbered in depth-first pre-order, so the descendants
// of an item are the numbers after its own up to the last of its subtree, and
// the first match in pre-order is the smallest matching number in that range.
// The load keeps the hashes of the two keys by number. Each key table holds
// the numbers sorted by their hash, then by number: a search is a binary
// search for the hash and the range start, followed by an exact comparison of
// the keys, which the caller makes. The hashes are worked out when a search
// first needs them, so that a query that never searches pays for none. The
// first few searches by a key scan its hashes in order instead, which costs a
// small part of the sort; a table is sorted when a search by its key follows
// them (once, also under concurrent searches), so that a query that searches
// by a key once or never pays neither for its table nor for the sort.
class CRcjCatalogIndex {
public:
    // Stands for "no item".
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    using Matches = kasys::loading::FunctionRef<bool(std::uint32_t number)>;

    // The two keys, and the hashes of one key of every item, by number.
    enum class Key { kClassifyId, kSummary };
    using Hashes = std::vector<std::uint32_t>;

    // `hashItems(key, hashes)` fills in the hashes of that key of every
    // item, numbered in pre-order from 0, when a search first needs them
    // (once a key, also under concurrent first searches); it is not called
    // after the index is destroyed.
    explicit CRcjCatalogIndex(std::function<void(Key, Hashes&)> hashItems)
        : hashItems_(std::move(hashItems)) {}
    CRcjCatalogIndex(const CRcjCatalogIndex&) = delete;
    CRcjCatalogIndex& operator=(const CRcjCatalogIndex&) = delete;

    // A stored value hashes as its decoded text.
    using StoredValue = loom::access::CXmdxElementView::RawAttr;

    static std::uint32_t ClassifyIdHash(std::u16string_view classifyId);
    static std::uint32_t ClassifyIdHash(const StoredValue& classifyId);
    static std::uint32_t SummaryHash(std::u16string_view summaryName, std::u16string_view unit);
    static std::uint32_t SummaryHash(const StoredValue& summaryName, const StoredValue& unit);

    // The first number in (after, last] with that classification ID hash for
    // which `matches` holds, or kNone.
    std::uint32_t FindByClassifyId(std::uint32_t after, std::uint32_t last, std::uint32_t hash,
                                   Matches matches) const;
    // The same for a summary name and unit hash.
    std::uint32_t FindBySummary(std::uint32_t after, std::uint32_t last, std::uint32_t hash,
                                Matches matches) const;
    // Calls visit(begin, end) for each run of item numbers that share a
    // classification ID hash; within a run the numbers increase, and the
    // caller tells repeated IDs from mere equal hashes.
    void ForEachClassifyIdRun(
        kasys::loading::FunctionRef<void(const std::uint32_t* begin, const std::uint32_t* end)>
            visit) const;

private:
    using Table = std::vector<std::uint32_t>;

    // The numbers 0 to hashes.size() - 1 sorted by their hash in `hashes`.
    static std::unique_ptr<Table> MakeTable(const std::vector<std::uint32_t>& hashes);
    const Hashes& HashesOf(Key key) const;
    const Table& ClassifyIdTable() const;
    const Table& SummaryTable() const;
    std::uint32_t FindFirst(const Table& table, const std::vector<std::uint32_t>& hashes,
                            std::uint32_t hash, std::uint32_t after, std::uint32_t last,
                            Matches matches) const;
    // The same by a walk over the hashes in number order.
    static std::uint32_t Scan(const std::vector<std::uint32_t>& hashes, std::uint32_t hash,
                              std::uint32_t after, std::uint32_t last, Matches matches);
    // Whether a search counted by `searches` scans rather than sorts.
    static bool Scans(std::atomic<std::uint32_t>& searches);

    std::function<void(Key, Hashes&)> hashItems_;
    kasys::loading::MadeOnFirstUse<Hashes> classifyIdHashes_;
    kasys::loading::MadeOnFirstUse<Hashes> summaryHashes_;
    kasys::loading::MadeOnFirstUse<Table> byClassifyId_;
    kasys::loading::MadeOnFirstUse<Table> bySummary_;
    mutable std::atomic<std::uint32_t> classifyIdSearches_{0};
    mutable std::atomic<std::uint32_t> summarySearches_{0};
};
