/*
 * Finds items by a 32-bit hash of their classification ID, or of their summary name and unit
 * together. A hash only picks candidates, and the caller's `matches` decides. The first searches
 * by a key walk the hashes in number order, while later ones use a table sorted by hash and then
 * by number. Both ways return the smallest accepted number in (after, last], so the switch between
 * them doesn't change a result. Hashes and tables are made on demand through const methods and
 * then shared by later searches.
 */
#include "classification/CRcjCatalogIndex.h"

#include <algorithm>
#include <utility>

#include "classification/TextHash.h"

namespace {

using kasys::classification::FoldHash;
using kasys::classification::HashUnits;
using kasys::classification::kTextHashSeed;
using kasys::classification::MixHash;

// Two passes of this width cover the 32 bits of a hash; another width would need a different
// number of passes in MakeTable.
constexpr int kRadixBits = 16;
constexpr std::uint32_t kDigitMask = (std::uint32_t{1} << kRadixBits) - 1;
// The searches by a key that scan its hashes before its table is sorted: a
// scan reads each hash once, the sort several times and writes two tables.
constexpr std::uint32_t kScannedSearches = 4;

// Puts the numbers that numberAt(0), numberAt(1), … give into `into` by the
// digit of their hash at `shift`, keeping their order within a digit.
template <class NumberAt>
void ScatterByDigit(const std::vector<std::uint32_t>& hashes, int shift, NumberAt numberAt,
                    std::vector<std::uint32_t>& into) {
    std::vector<std::uint32_t> starts(std::size_t{kDigitMask} + 1);
    for (const std::uint32_t hash : hashes)
        ++starts[hash >> shift & kDigitMask];
    // Turns the counts into start positions: counts 2, 0, 3 become starts 0, 2, 2. The exchange
    // stores the running total and hands back the count to add to it.
    std::uint32_t next = 0;
    for (std::uint32_t& start : starts)
        next += std::exchange(start, next);
    // Each placement moves its digit's start on by one, so numbers with equal digits land in the
    // order they are read. The second pass relies on this to keep the first one's order.
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        const std::uint32_t number = numberAt(i);
        into[starts[hashes[number] >> shift & kDigitMask]++] = number;
    }
}

std::size_t UnitsOf(std::u16string_view text) {
    return text.size();
}

// Must give the same count as the overload for plain text, since PairHash mixes it in and a
// query's hash has to equal the stored item's.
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

const CRcjCatalogIndex::Hashes& CRcjCatalogIndex::HashesOf(Key key) const {
    const auto& hashes = key == Key::kClassifyId ? classifyIdHashes_ : summaryHashes_;
    return hashes.Get([this, key] {
        auto made = std::make_unique<Hashes>();
        hashItems_(key, *made);
        return made;
    });
}

std::unique_ptr<CRcjCatalogIndex::Table> CRcjCatalogIndex::MakeTable(
    const std::vector<std::uint32_t>& hashes) {
    // A stable radix sort of the numbers, sixteen bits of the hash at a time:
    // the first pass takes the numbers in increasing order, so that the
    // numbers of one hash stay in that order.
    Table byLowDigit(hashes.size());
    // With hashes 0x00020001, 0x00010002, 0x00020001 the low digits 1, 2, 1 give the order 0, 2,
    // 1; the high digits then give 1, 0, 2.
    ScatterByDigit(
        hashes, 0, [](std::size_t i) { return static_cast<std::uint32_t>(i); }, byLowDigit);
    auto table = std::make_unique<Table>(hashes.size());
    ScatterByDigit(
        hashes, kRadixBits, [&](std::size_t i) { return byLowDigit[i]; }, *table);
    return table;
}

const CRcjCatalogIndex::Table& CRcjCatalogIndex::ClassifyIdTable() const {
    return byClassifyId_.Get([this] { return MakeTable(HashesOf(Key::kClassifyId)); });
}

const CRcjCatalogIndex::Table& CRcjCatalogIndex::SummaryTable() const {
    return bySummary_.Get([this] { return MakeTable(HashesOf(Key::kSummary)); });
}

std::uint32_t CRcjCatalogIndex::FindFirst(const Table& table,
                                          const std::vector<std::uint32_t>& hashes,
                                          std::uint32_t hash, std::uint32_t after,
                                          std::uint32_t last, Matches matches) const {
    // An item without descendants has `last` equal to its own number, which leaves the range
    // empty.
    if (after >= last)
        return kNone;
    // The first entry at or after (hash, after + 1).
    auto entry = std::partition_point(table.begin(), table.end(), [&](std::uint32_t number) {
        // True for a leading part of the table only, as partition_point requires, because the
        // table is sorted by hash and then by number.
        return hashes[number] < hash || (hashes[number] == hash && number <= after);
    });
    // Numbers ascend within one hash, so the first accepted one is the smallest, and one beyond
    // `last` ends the search.
    for (; entry != table.end() && hashes[*entry] == hash && *entry <= last; ++entry) {
        if (matches(*entry))
            return *entry;
    }
    return kNone;
}

std::uint32_t CRcjCatalogIndex::Scan(const std::vector<std::uint32_t>& hashes, std::uint32_t hash,
                                     std::uint32_t after, std::uint32_t last, Matches matches) {
    // Computed in 64 bits because `last` + 1 would wrap to 0 for the largest 32-bit value; the
    // size bounds the range as well.
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{last} + 1, hashes.size());
    for (std::uint64_t number = std::uint64_t{after} + 1; number < end; ++number) {
        if (hashes[number] == hash && matches(static_cast<std::uint32_t>(number)))
            return static_cast<std::uint32_t>(number);
    }
    return kNone;
}

// Several threads may pass the load together, but fetch_add gives each a different earlier count,
// so no more than four searches by a key ever scan.
bool CRcjCatalogIndex::Scans(std::atomic<std::uint32_t>& searches) {
    // Counted only while below the limit, so that the count never wraps.
    return searches.load(std::memory_order_relaxed) < kScannedSearches &&
           searches.fetch_add(1, std::memory_order_relaxed) < kScannedSearches;
}

std::uint32_t CRcjCatalogIndex::FindByClassifyId(std::uint32_t after, std::uint32_t last,
                                                 std::uint32_t hash, Matches matches) const {
    if (Scans(classifyIdSearches_))
        return Scan(HashesOf(Key::kClassifyId), hash, after, last, matches);
    return FindFirst(ClassifyIdTable(), HashesOf(Key::kClassifyId), hash, after, last, matches);
}

std::uint32_t CRcjCatalogIndex::FindBySummary(std::uint32_t after, std::uint32_t last,
                                              std::uint32_t hash, Matches matches) const {
    if (Scans(summarySearches_))
        return Scan(HashesOf(Key::kSummary), hash, after, last, matches);
    return FindFirst(SummaryTable(), HashesOf(Key::kSummary), hash, after, last, matches);
}

// Goes straight to the sorted table, whatever the search count, because only there do equal hashes
// stand next to each other. Runs of a single number are visited too.
void CRcjCatalogIndex::ForEachClassifyIdRun(
    kasys::loading::FunctionRef<void(const std::uint32_t* begin, const std::uint32_t* end)> visit)
    const {
    const Table& table = ClassifyIdTable();
    const std::vector<std::uint32_t>& hashes = HashesOf(Key::kClassifyId);
    const std::uint32_t* const end = table.data() + table.size();
    for (const std::uint32_t* run = table.data(); run != end;) {
        const std::uint32_t* next = run;
        // The first comparison is of `run` with itself, so `next` moves on at least once and the
        // outer loop ends.
        while (next != end && hashes[*next] == hashes[*run])
            ++next;
        visit(run, next);
        run = next;
    }
}
