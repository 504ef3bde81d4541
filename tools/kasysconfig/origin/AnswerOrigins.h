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

    // The answer was the value under `key`: "origin" (and "replaces" where it
    // replaced earlier entries) in JSON; in text, lines "origin: FILE:LINE:COLUMN"
    // and "replaces: …" after the answer. Nothing when the entry is not held.
    void AddValue(CommandResult& result, const std::vector<std::string>& key) const;
    // The answer was the list under `key`, whose parts the text shows one a
    // line after `linesBefore` lines: each part's place after it, "origins"
    // beside the list in JSON, with the list's own "origin" and "replaces".
    void AddList(CommandResult& result, const std::vector<std::string>& key,
                 std::size_t linesBefore = 0) const;

private:
    const CollectedEntry* Find(const std::vector<std::string>& key) const;
    void AddEntryOrigin(CommandResult& result, const CollectedEntry& entry) const;
    // "origin: …" and a "replaces: …" line for each place the entry replaced.
    std::string OriginLines(const CollectedEntry& entry) const;

    bool wanted_;
    std::string object_;
    EntryCollector entries_;
};

}  // namespace kasys::tool
