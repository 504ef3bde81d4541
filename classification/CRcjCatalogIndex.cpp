#include "classification/CRcjCatalogIndex.h"

#include <algorithm>
#include <utility>

#include "classification/TextHash.h"

namespace {

using kasys::classification::FoldHash;
using kasys::classification::HashUnits;
using kasys::classification::kTextHashSeed;
using kasys::classification::MixHash;

std::uint64_t Entry(std::uint32_t hash, std::uint32_t number) {
    return std::uint64_t{hash} << 32 | number;
}

std::uint32_t HashOf(std::uint64_t entry) {
    return static_cast<std::uint32_t>(entry >> 32);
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

std::size_t UnitsOf(std::u16string_view text) {
    return text.size();
}

std::size_t UnitsOf(const CRcjCatalogIndex::StoredValue& value) {
    return value.units;
}

template <class Text>
std::uint32_t KeyHash(const Text& key) {
    return FoldHash(HashUnits(kTextHashSeed, key));
}

template <class Text>
std::uint32_t PairHash(const Text& summaryName, const Text& unit) {
    // The length keeps ("ab", "c") and ("a", "bc") apart.
    return FoldHash(
        HashUnits(MixHash(HashUnits(kTextHashSeed, summaryName), UnitsOf(summaryName)), unit));
}

}  // namespace

std::uint32_t CRcjCatalogIndex::ClassifyIdHash(std::u16string_view classifyId) {
    return KeyHash(classifyId);
}

std::uint32_t CRcjCatalogIndex::ClassifyIdHash(const StoredValue& classifyId) {
    return KeyHash(classifyId);
}

std::uint32_t CRcjCatalogIndex::SummaryHash(std::u16string_view summaryName,
                                            std::u16string_view unit) {
    return PairHash(summaryName, unit);
}

std::uint32_t CRcjCatalogIndex::SummaryHash(const StoredValue& summaryName,
                                            const StoredValue& unit) {
    return PairHash(summaryName, unit);
}

void CRcjCatalogIndex::Add(std::uint32_t classifyIdHash, std::uint32_t summaryHash) {
    classifyIdHashes_.push_back(classifyIdHash);
    summaryHashes_.push_back(summaryHash);
}

std::unique_ptr<CRcjCatalogIndex::Table> CRcjCatalogIndex::MakeTable(
    const std::vector<std::uint32_t>& hashes) {
    auto table = std::make_unique<Table>(hashes.size());
    for (std::size_t number = 0; number < hashes.size(); ++number)
        (*table)[number] = Entry(hashes[number], static_cast<std::uint32_t>(number));
    SortByHash(*table);
    return table;
}

const CRcjCatalogIndex::Table& CRcjCatalogIndex::ClassifyIdTable() const {
    return byClassifyId_.Get([this] { return MakeTable(classifyIdHashes_); });
}

const CRcjCatalogIndex::Table& CRcjCatalogIndex::SummaryTable() const {
    return bySummary_.Get([this] { return MakeTable(summaryHashes_); });
}

std::uint32_t CRcjCatalogIndex::FindFirst(const Table& table, std::uint32_t hash,
                                          std::uint32_t after, std::uint32_t last,
                                          Matches matches) const {
    if (after >= last)
        return kNone;
    auto entry = std::lower_bound(table.begin(), table.end(), Entry(hash, after + 1));
    for (; entry != table.end() && *entry <= Entry(hash, last); ++entry) {
        if (matches(NumberOf(*entry)))
            return NumberOf(*entry);
    }
    return kNone;
}

std::uint32_t CRcjCatalogIndex::FindByClassifyId(std::uint32_t after, std::uint32_t last,
                                                 std::uint32_t hash, Matches matches) const {
    return FindFirst(ClassifyIdTable(), hash, after, last, matches);
}

std::uint32_t CRcjCatalogIndex::FindBySummary(std::uint32_t after, std::uint32_t last,
                                              std::uint32_t hash, Matches matches) const {
    return FindFirst(SummaryTable(), hash, after, last, matches);
}

void CRcjCatalogIndex::ForEachClassifyIdRun(
    kasys::loading::FunctionRef<void(const std::uint64_t* begin, const std::uint64_t* end)> visit)
    const {
    const Table& table = ClassifyIdTable();
    const std::uint64_t* const end = table.data() + table.size();
    for (const std::uint64_t* run = table.data(); run != end;) {
        const std::uint64_t* next = run;
        while (next != end && HashOf(*next) == HashOf(*run))
            ++next;
        visit(run, next);
        run = next;
    }
}
