#pragma once

// What a change of a configuration changes for the plug-in's clients: the
// entries of two loads compared by object and key path.

#include <string>
#include <vector>

#include "tools/kasysconfig/origin/EntryCollector.h"
#include "tools/kasysconfig/program/Json.h"

namespace kasys::tool {

struct EntryDifference {
    enum class Kind { kAdded, kRemoved, kChanged };

    Kind kind;
    const CollectedEntry* a;  // null when added
    const CollectedEntry* b;  // null when removed
    // Where to look: a value's place, or those of a list's parts that were
    // added, removed or moved (the list's own place when none was).
    std::vector<EntryPlace> aPlaces;
    std::vector<EntryPlace> bPlaces;
};

// The differences of the object of accessor `object`, by key path. Two
// answers are the same when their texts are, part by part in order.
std::vector<EntryDifference> DiffObject(const std::string& object, const EntryCollector& a,
                                        const EntryCollector& b);

const char* KindText(EntryDifference::Kind kind);

// "file:line:column" of a place of `entries`' files.
std::string PlaceText(const EntryCollector& entries, const EntryPlace& place);
// {"file", "line", "column"}.
Json PlaceJson(const EntryCollector& entries, const EntryPlace& place);
// The answer as text: a value, or the parts joined by ", " ("(empty)" for none).
std::string AnswerText(const EntryCollector& entries, const CollectedEntry& entry);
// A value as a string, a list as an array of its parts.
Json AnswerJson(const EntryCollector& entries, const CollectedEntry& entry);
// The key path joined by " / ".
std::string KeyPathText(const std::vector<std::string>& key);

}  // namespace kasys::tool
