/*
 * Compares what two collectors hold for one object and turns each difference into the places to
 * look at on either side. DiffObject pairs the entries by key and Compared decides whether the
 * answers of a pair differ. For two lists, CommonParts and MatchMiddle find the parts that kept
 * their order, and ChangedPlaces gives the places of the rest. The differences point at entries
 * inside both collectors, so the collectors must outlive them. The functions after DiffObject turn
 * a result into text or JSON and need the collector that the entry or place came from.
 */
#include "tools/kasysconfig/origin/EntryDiff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace kasys::tool {
namespace {

// Beyond this many cells the middle of two lists is not matched part by part:
// all of it counts as changed.
constexpr std::size_t kLargestMatch = std::size_t{1} << 22;

// Places are left out, so a part that only stands on another line now is no change. Lists of
// different lengths are never equal.
bool SameTexts(const std::vector<EntryPart>& a, const std::vector<EntryPart>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const EntryPart& x, const EntryPart& y) { return x.text == y.text; });
}

// Which parts of `a` and `b` stay in a longest common run of texts in order:
// the others were added, removed or moved. The common start and end are
// kept without a search.
struct KeptParts {
    // One flag for each part of the whole list, not just of the middle.
    std::vector<bool> a;
    std::vector<bool> b;
};

// Marks the kept parts between the common start and end. With x, y against y, x both single
// matches are equally long; the tie skips x in `a`, so y is kept and x counts as moved on both
// sides.
void MatchMiddle(const std::vector<EntryPart>& a, const std::vector<EntryPart>& b,
                 std::size_t start, std::size_t endA, std::size_t endB, KeptParts& kept) {
    const std::size_t n = endA - start;
    const std::size_t m = endB - start;
    // Leaving here keeps the flags false, so the whole middle counts as changed. Two middles of
    // 2047 parts make 2048 * 2048 cells, just the limit; one part more on either side goes beyond
    // it.
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > kLargestMatch)
        return;
    // run[i][j]: the longest common run of a[start+i..] and b[start+j..].
    std::vector<std::uint32_t> run((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return run[i * (m + 1) + j]; };
    // Filled from the ends backwards, since a cell needs those after it. The extra last row and
    // column stay 0: nothing is in common with an empty rest.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = a[start + i].text == b[start + j].text
                           ? at(i + 1, j + 1) + 1
                           : std::max(at(i + 1, j), at(i, j + 1));
    // Walks forward through the finished table, at each mismatch dropping the part whose loss
    // leaves the longer run.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[start + i].text == b[start + j].text) {
            kept.a[start + i++] = true;
            kept.b[start + j++] = true;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

KeptParts CommonParts(const std::vector<EntryPart>& a, const std::vector<EntryPart>& b) {
    KeptParts kept{std::vector<bool>(a.size()), std::vector<bool>(b.size())};
    std::size_t start = 0;
    while (start < a.size() && start < b.size() && a[start].text == b[start].text) {
        kept.a[start] = kept.b[start] = true;
        ++start;
    }
    std::size_t endA = a.size();
    std::size_t endB = b.size();
    // Stopping at `start` keeps a part from being matched twice: for p, p against p the start
    // takes the only p of `b`, and the second p of `a` stays unmatched.
    while (endA > start && endB > start && a[endA - 1].text == b[endB - 1].text) {
        kept.a[--endA] = true;
        kept.b[--endB] = true;
    }
    MatchMiddle(a, b, start, endA, endB, kept);
    return kept;
}

std::vector<EntryPlace> ChangedPlaces(const CollectedEntry& entry,
                                      const std::vector<EntryPart>& parts,
                                      const std::vector<bool>& kept) {
    std::vector<EntryPlace> places;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (!kept[index])
            places.push_back(parts[index].place);
    }
    // One side may have lost nothing: when `b` only gained a part, `a` has no changed part and its
    // list's own place is given.
    if (places.empty())
        places.push_back(entry.origin);
    return places;
}

// The difference of two entries under one key, if their answers differ.
std::optional<EntryDifference> Compared(const EntryCollector& inA, const CollectedEntry& a,
                                        const EntryCollector& inB, const CollectedEntry& b) {
    if (!a.list && !b.list) {
        // The keys are equal already, so the same stored text means the same answer; the pointers
        // settle that without reading the text of entries that share it.
        if (a.text == b.text || a.Value() == b.Value())
            return std::nullopt;
        return EntryDifference{EntryDifference::Kind::kChanged, &a, &b, {a.origin}, {b.origin}};
    }
    const std::vector<EntryPart> aParts = inA.Parts(a);
    const std::vector<EntryPart> bParts = inB.Parts(b);
    // A value and a list of one part with the same text still differ, as clients get another kind
    // of answer. Such a pair keeps the two origins as its places.
    if (a.list == b.list && SameTexts(aParts, bParts))
        return std::nullopt;
    EntryDifference difference{EntryDifference::Kind::kChanged, &a, &b, {a.origin}, {b.origin}};
    if (a.list && b.list) {
        const KeptParts kept = CommonParts(aParts, bParts);
        difference.aPlaces = ChangedPlaces(a, aParts, kept.a);
        difference.bPlaces = ChangedPlaces(b, bParts, kept.b);
    }
    return difference;
}

}  // namespace

std::vector<EntryDifference> DiffObject(const std::string& object, const EntryCollector& a,
                                        const EntryCollector& b) {
    const CollectedEntries& inA = a.InReportOrder(object);
    const CollectedEntries& inB = b.InReportOrder(object);
    std::vector<EntryDifference> differences;
    auto compare = [&](const CollectedEntry& x, const CollectedEntry& y) {
        if (std::optional<EntryDifference> changed = Compared(a, x, b, y))
            differences.push_back(std::move(*changed));
    };
    // Two versions of a file mostly report the same keys in the same order:
    // those are compared side by side, the others looked up in the other side.
    const std::uint32_t common = std::min(inA.Count(), inB.Count());
    // Marks the positions compared in the first pass, so that the two passes after it skip them on
    // both sides.
    std::vector<bool> paired(common);
    for (std::uint32_t index = 0; index < common; ++index) {
        const CollectedEntry& x = inA.At(index);
        const CollectedEntry& y = inB.At(index);
        if (!x.dropped && !y.dropped && x.Key() == y.Key()) {
            paired[index] = true;
            compare(x, y);
        }
    }
    // Also finds the changes of keys that both sides hold at different positions, which is why the
    // pass over `b` looks for additions alone.
    for (std::uint32_t index = 0; index < inA.Count(); ++index) {
        const CollectedEntry& entry = inA.At(index);
        if (entry.dropped || (index < common && paired[index]))
            continue;
        if (const CollectedEntry* const other = b.FindKey(object, entry.Key()))
            compare(entry, *other);
        else
            differences.push_back(
                {EntryDifference::Kind::kRemoved, &entry, nullptr, {entry.origin}, {}});
    }
    for (std::uint32_t index = 0; index < inB.Count(); ++index) {
        const CollectedEntry& entry = inB.At(index);
        if (entry.dropped || (index < common && paired[index]))
            continue;
        if (!a.FindKey(object, entry.Key()))
            differences.push_back(
                {EntryDifference::Kind::kAdded, nullptr, &entry, {}, {entry.origin}});
    }
    // The passes add differences in their own order, so they are sorted by the bytes of the key
    // text. An added entry has no `a`, hence the choice of side. The separator U+001F is below the
    // space, so the key path A, B comes before a single part "A B".
    std::sort(differences.begin(), differences.end(),
              [](const EntryDifference& x, const EntryDifference& y) {
                  return (x.a ? x.a : x.b)->Key() < (y.a ? y.a : y.b)->Key();
              });
    return differences;
}

const char* KindText(EntryDifference::Kind kind) {
    switch (kind) {
        case EntryDifference::Kind::kAdded:
            return "added";
        case EntryDifference::Kind::kRemoved:
            return "removed";
        case EntryDifference::Kind::kChanged:
            return "changed";
    }
    // Reached only by a value that is none of the enumerators.
    return "changed";
}

// The file number is an index into the Files of this very collector. A place in a classification
// document must have been given its line before, or the negative one is printed.
std::string PlaceText(const EntryCollector& entries, const EntryPlace& place) {
    return entries.Files()[place.file] + ":" + std::to_string(place.line) + ":" +
           std::to_string(place.column);
}

Json PlaceJson(const EntryCollector& entries, const EntryPlace& place) {
    Json json = Json::MakeObject();
    json.Set("file", entries.Files()[place.file]);
    json.Set("line", place.line);
    json.Set("column", place.column);
    return json;
}

std::string AnswerText(const EntryCollector& entries, const CollectedEntry& entry) {
    if (!entry.list)
        return std::string(entry.Value());
    // Tells an empty list from a value whose answer is an empty text.
    if (entry.lastPart == CollectedEntry::kNone)
        return "(empty)";
    std::string text;
    for (const EntryPart& part : entries.Parts(entry))
        text += std::string(part.text) + ", ";
    // Cuts the separator after the last part: "a, b, " has 6 characters and keeps 4.
    return text.substr(0, text.size() - 2);
}

Json AnswerJson(const EntryCollector& entries, const CollectedEntry& entry) {
    if (!entry.list)
        return std::string(entry.Value());
    // An empty list gives an empty array, not the "(empty)" of AnswerText.
    Json parts = Json::MakeArray();
    for (const EntryPart& part : entries.Parts(entry))
        parts.Append(std::string(part.text));
    return parts;
}

std::string KeyPathText(const std::vector<std::string>& key) {
    std::string text;
    for (const std::string& part : key)
        text += (text.empty() ? "" : " / ") + part;
    return text;
}

}  // namespace kasys::tool
