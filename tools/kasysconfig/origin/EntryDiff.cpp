#include "tools/kasysconfig/origin/EntryDiff.h"

#include <algorithm>
#include <cstddef>

#include "tools/kasysconfig/origin/CollectEntries.h"

namespace kasys::tool {
namespace {

bool SameAnswer(const CollectedEntry& a, const CollectedEntry& b) {
    return a.list == b.list &&
           std::equal(a.parts.begin(), a.parts.end(), b.parts.begin(), b.parts.end(),
                      [](const EntryPart& x, const EntryPart& y) { return x.text == y.text; });
}

// Which parts of `a` and `b` stay in a longest common run of texts in order:
// the others were added, removed or moved.
struct KeptParts {
    std::vector<bool> a;
    std::vector<bool> b;
};

KeptParts CommonParts(const std::vector<EntryPart>& a, const std::vector<EntryPart>& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::vector<std::size_t>> run(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            run[i][j] = a[i].text == b[j].text ? run[i + 1][j + 1] + 1
                                               : std::max(run[i + 1][j], run[i][j + 1]);
    KeptParts kept{std::vector<bool>(n), std::vector<bool>(m)};
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i].text == b[j].text) {
            kept.a[i++] = true;
            kept.b[j++] = true;
        } else if (run[i + 1][j] >= run[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return kept;
}

std::vector<EntryPlace> ChangedPlaces(const CollectedEntry& entry, const std::vector<bool>& kept) {
    std::vector<EntryPlace> places;
    for (std::size_t index = 0; index < entry.parts.size(); ++index) {
        if (!kept[index])
            places.push_back(entry.parts[index].place);
    }
    if (places.empty())
        places.push_back(entry.origin);
    return places;
}

EntryDifference Changed(const std::string& object, const CollectedEntry& a,
                        const CollectedEntry& b) {
    EntryDifference difference{object, EntryDifference::Kind::kChanged, &a, &b, {}, {}};
    if (a.list && b.list) {
        const KeptParts kept = CommonParts(a.parts, b.parts);
        difference.aPlaces = ChangedPlaces(a, kept.a);
        difference.bPlaces = ChangedPlaces(b, kept.b);
    } else {
        difference.aPlaces = {a.origin};
        difference.bPlaces = {b.origin};
    }
    return difference;
}

void DiffObject(const std::string& object, const EntryCollector::Entries& a,
                const EntryCollector::Entries& b, std::vector<EntryDifference>& differences) {
    auto inA = a.begin();
    auto inB = b.begin();
    while (inA != a.end() || inB != b.end()) {
        if (inB == b.end() || (inA != a.end() && inA->first < inB->first)) {
            differences.push_back({object,
                                   EntryDifference::Kind::kRemoved,
                                   &inA->second,
                                   nullptr,
                                   {inA->second.origin},
                                   {}});
            ++inA;
        } else if (inA == a.end() || inB->first < inA->first) {
            differences.push_back({object,
                                   EntryDifference::Kind::kAdded,
                                   nullptr,
                                   &inB->second,
                                   {},
                                   {inB->second.origin}});
            ++inB;
        } else {
            if (!SameAnswer(inA->second, inB->second))
                differences.push_back(Changed(object, inA->second, inB->second));
            ++inA;
            ++inB;
        }
    }
}

}  // namespace

std::vector<EntryDifference> DiffEntries(const EntryCollector& a, const EntryCollector& b) {
    std::vector<EntryDifference> differences;
    for (const std::string& object : AccessorNames())
        DiffObject(object, a.Of(object), b.Of(object), differences);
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
    return "changed";
}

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

std::string AnswerText(const CollectedEntry& entry) {
    if (!entry.list)
        return entry.parts.front().text;
    if (entry.parts.empty())
        return "(empty)";
    std::string text;
    for (const EntryPart& part : entry.parts)
        text += (text.empty() ? "" : ", ") + part.text;
    return text;
}

Json AnswerJson(const CollectedEntry& entry) {
    if (!entry.list)
        return entry.parts.front().text;
    Json parts = Json::MakeArray();
    for (const EntryPart& part : entry.parts)
        parts.Append(part.text);
    return parts;
}

std::string KeyPathText(const std::vector<std::string>& key) {
    std::string text;
    for (const std::string& part : key)
        text += (text.empty() ? "" : " / ") + part;
    return text;
}

}  // namespace kasys::tool
