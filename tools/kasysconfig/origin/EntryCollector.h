#pragma once

// The entries that the loaders report (a diagnostic sink that asks for them),
// folded as the loaders store them: under each key path, the answer a client
// reads, the place it came from and the places of the entries it replaced or
// merged with.

#include <atl/CString.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "loading/Diagnostics.h"

namespace kasys::tool {

// A place in a file: 1-based line and column (those of `xmdx dump` for the
// classification); 0:0 when it is not known.
struct EntryPlace {
    std::uint32_t file = 0;  // in EntryCollector::Files
    int line = 0;
    int column = 0;
    std::optional<loading::XmdxPlace> xmdx;  // until placed
};

struct EntryPart {
    std::string text;  // UTF-8
    EntryPlace place;
};

struct CollectedEntry {
    std::vector<std::string> key;  // UTF-8
    bool list = false;             // a list answer (its parts in order) or a value (one part)
    std::vector<EntryPart> parts;
    EntryPlace origin;
    std::vector<EntryPlace> replaces;  // earliest first
};

class EntryCollector : public loading::DiagnosticSink {
public:
    // Entries of one object by the text of their key paths, in key order.
    using Entries = std::map<std::string, CollectedEntry>;

    bool WantsContent() const override { return false; }
    bool WantsEntries() const override { return true; }
    void OpenFile(const CString& path) override;
    void Report(loading::Severity severity, const loading::Subject& at,
                const loading::Subject& earlier,
                loading::FunctionRef<loading::Message()> message) override;
    void Entry(const loading::EntryReport& entry) override;

    // Gives the classification's places the lines that `xmdx dump` shows them at.
    void PlaceClassificationEntries();

    // The entries of the object of accessor `object`; none when it has none.
    const Entries& Of(const std::string& object) const;
    const CollectedEntry* Find(const std::string& object,
                               const std::vector<std::string>& key) const;
    // The files opened, as the programs show them.
    const std::vector<std::string>& Files() const { return files_; }
    // The errors reported on whole files: a file that cannot be read as its
    // loader needs it.
    const std::vector<std::string>& Errors() const { return errors_; }

    static std::string KeyText(const std::vector<std::string>& key);

private:
    // What one object's entries are while its loader reports them.
    struct ObjectEntries {
        Entries entries;
        // The places of entries that a replacing group dropped, by key text:
        // what an entry of that key that comes again replaces.
        std::map<std::string, std::vector<EntryPlace>> dropped;
        std::map<std::string, EntryPlace> groups;  // the latest group of each key text
    };

    EntryPlace PlaceOf(const loading::Subject& subject) const;
    static void SetValue(ObjectEntries& object, std::vector<std::string> key, EntryPart part);
    static void OpenGroup(ObjectEntries& object, const std::string& keyText, const EntryPlace& at,
                          bool replaces);
    static void AddPart(ObjectEntries& object, std::vector<std::string> key, EntryPart part);
    // A new entry under `keyText`, replacing what an earlier one under it, or
    // one dropped with its group, came from.
    static CollectedEntry& Started(ObjectEntries& object, const std::string& keyText,
                                   std::vector<std::string> key, bool list,
                                   const EntryPlace& origin);

    std::map<std::string, ObjectEntries> objects_;
    std::vector<std::string> files_;
    std::vector<CString> openedPaths_;
    std::vector<std::string> errors_;
};

}  // namespace kasys::tool
