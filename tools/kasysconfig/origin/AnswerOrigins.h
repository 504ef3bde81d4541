#pragma once

// --show-origin: the places that the parts of a look-up's answer come from.
// The plug-in answers as always; the object's file is read once more by its
// loader, read-only, for the entries it reports, and the answer's entry is
// found by its key path.

#include <string>
#include <vector>

#include "tools/kasysconfig/origin/EntryCollector.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {

class AnswerOrigins {
public:
    // Reads the entries of the object of accessor `object` when the command
    // line asks for origins; nothing otherwise.
    AnswerOrigins(CommandContext& context, const std::string& object);

    // Whether the command line asks for origins.
    bool Wanted() const { return wanted_; }
    // The entry under `key`; null when origins are not wanted or it is not held.
    const CollectedEntry* Find(const std::vector<std::string>& key) const;
    // The first entry whose key's parts satisfy `matches`, in no particular order.
    template <class Matches>
    const CollectedEntry* FindWhere(Matches&& matches) const {
        const CollectedEntry* found = nullptr;
        entries_.ForEachEntry(object_, [&](const CollectedEntry& entry) {
            if (!found && matches(EntryCollector::KeyParts(entry)))
                found = &entry;
        });
        return found;
    }
    const EntryCollector& Entries() const { return entries_; }

    // The answer was the value under `key`: "origin" (and "replaces" where it
    // replaced earlier entries) in JSON; in text, lines "origin: FILE:LINE:COLUMN"
    // and "replaces: …" after the answer. Nothing when the entry is not held.
    void AddValue(CommandResult& result, const std::vector<std::string>& key) const;
    void AddEntry(CommandResult& result, const CollectedEntry& entry) const;
    // The answer was the list under `key`, whose parts the text shows one a
    // line after `linesBefore` lines: each part's place after it, "origins"
    // beside the list in JSON, with the list's own "origin" and "replaces".
    void AddList(CommandResult& result, const std::vector<std::string>& key,
                 std::size_t linesBefore = 0) const;

    // "origin" and "replaces" of `entry` into the JSON object `object`.
    void SetOrigin(Json& object, const CollectedEntry& entry) const;
    // "origin: …" and a "replaces: …" line for each place the entry replaced.
    std::string OriginLines(const CollectedEntry& entry) const;
    std::string PlaceText(const EntryPlace& place) const;
    Json PlaceJson(const EntryPlace& place) const;

private:
    bool wanted_;
    std::string object_;
    EntryCollector entries_;
};

// The text the program prints for `result` without --json.
std::string ShownText(const CommandResult& result);

}  // namespace kasys::tool
