#include "classification/CRcjCatalogIndex.h"

#include <algorithm>
#include <utility>

#include "classification/CRcjCatalogItemCfg.h"
#include "classification/TextHash.h"

namespace {

using kasys::classification::FoldHash;
using kasys::classification::HashUnits;
using kasys::classification::kTextHashSeed;
using kasys::classification::MixHash;

std::uint32_t ClassifyIdHash(const CString& classifyId) {
    return FoldHash(HashUnits(kTextHashSeed, classifyId.view()));
}

std::uint32_t SummaryHash(const CString& summaryName, const CString& unit) {
    // The length keeps ("ab", "c") and ("a", "bc") apart.
    const auto length = static_cast<std::uint64_t>(summaryName.GetLength());
    return FoldHash(
        HashUnits(MixHash(HashUnits(kTextHashSeed, summaryName.view()), length), unit.view()));
}

std::uint64_t Entry(std::uint32_t hash, std::uint32_t number) {
    return std::uint64_t{hash} << 32 | number;
}

// Sorts entries made in increasing number order by hash: a stable radix sort
// on the hash, eleven bits at a time, keeps the numbers of one hash in order.
void SortByHash(std::vector<std::uint64_t>& entries) {
    constexpr int kRadixBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kRadixBits;
    std::vector<std::uint64_t> sorted(entries.size());
    for (int shift = 32; shift < 64; shift += kRadixBits) {
        std::size_t starts[kBuckets] = {};
        for (std::uint64_t entry : entries)
            ++starts[(entry >> shift) & (kBuckets - 1)];
        std::size_t next = 0;
        for (std::size_t& start : starts)
            next += std::exchange(start, next);
        for (std::uint64_t entry : entries)
            sorted[starts[(entry >> shift) & (kBuckets - 1)]++] = entry;
        entries.swap(sorted);
    }
}

}  // namespace

std::uint32_t CRcjCatalogIndex::Number(CRcjCatalogItemCfg& item) {
    items_.push_back(&item);
    return static_cast<std::uint32_t>(items_.size() - 1);
}

const CString& CRcjCatalogIndex::ClassifyIdOf(std::uint32_t number) const {
    return items_[number]->ClassifyId();
}

void CRcjCatalogIndex::Complete() {
    byClassifyId_.reserve(items_.size());
    bySummary_.reserve(items_.size());
    for (std::uint32_t number = 0; number < items_.size(); ++number) {
        const CRcjCatalogItemCfg& item = *items_[number];
        byClassifyId_.push_back(Entry(ClassifyIdHash(item.ClassifyId()), number));
        bySummary_.push_back(Entry(SummaryHash(item.SummaryName(), item.Unit()), number));
    }
    SortByHash(byClassifyId_);
    SortByHash(bySummary_);
}

template <class Matches>
CRcjCatalogItemCfg* CRcjCatalogIndex::FindFirst(const std::vector<std::uint64_t>& table,
                                                std::uint32_t hash, std::uint32_t after,
                                                std::uint32_t last, Matches matches) const {
    if (after >= last)
        return nullptr;
    auto entry = std::lower_bound(table.begin(), table.end(), Entry(hash, after + 1));
    for (; entry != table.end() && *entry <= Entry(hash, last); ++entry) {
        CRcjCatalogItemCfg* item = items_[static_cast<std::uint32_t>(*entry)];
        if (matches(*item))
            return item;
    }
    return nullptr;
}

CRcjCatalogItemCfg* CRcjCatalogIndex::FindByClassifyId(std::uint32_t after, std::uint32_t last,
                                                       const CString& classifyId) const {
    return FindFirst(
        byClassifyId_, ClassifyIdHash(classifyId), after, last,
        [&](const CRcjCatalogItemCfg& item) { return item.ClassifyId() == classifyId; });
}

CRcjCatalogItemCfg* CRcjCatalogIndex::FindBySummary(std::uint32_t after, std::uint32_t last,
                                                    const CString& summaryName,
                                                    const CString& unit) const {
    return FindFirst(bySummary_, SummaryHash(summaryName, unit), after, last,
                     [&](const CRcjCatalogItemCfg& item) {
                         return item.SummaryName() == summaryName && item.Unit() == unit;
                     });
}

void CRcjCatalogIndex::ForEachRepeatedClassifyId(
    kasys::loading::FunctionRef<void(std::uint32_t number, std::uint32_t first)> visit) const {
    // Equal IDs have equal hashes: within a run of one hash, numbers ascend,
    // and the first item of each distinct ID in the run is its first in pre-order.
    std::vector<std::uint32_t> firsts;
    for (std::size_t at = 0; at < byClassifyId_.size();) {
        const std::uint32_t hash = static_cast<std::uint32_t>(byClassifyId_[at] >> 32);
        firsts.clear();
        for (; at < byClassifyId_.size() && byClassifyId_[at] >> 32 == hash; ++at) {
            const auto number = static_cast<std::uint32_t>(byClassifyId_[at]);
            const CString& id = items_[number]->ClassifyId();
            if (number == 0 || id.IsEmpty())
                continue;  // the root is no item of the catalog; an empty ID finds nothing
            const auto first = std::find_if(firsts.begin(), firsts.end(), [&](std::uint32_t seen) {
                return items_[seen]->ClassifyId() == id;
            });
            if (first == firsts.end())
                firsts.push_back(number);
            else
                visit(number, *first);
        }
    }
}
