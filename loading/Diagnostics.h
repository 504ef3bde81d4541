#pragma once

// What a loader tells about the file it reads: each thing it ignores,
// replaces, cannot reach or fails on, with the element it concerns. A loader
// reports through a sink; `kasysconfig check` formats the reports, the
// plug-in's own loads give none or log the failures.

#include <atl/CString.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "loading/FunctionRef.h"
#include "loading/ReportRules.h"

namespace loom::access {
class CXmlElement;
}

namespace kasys::loading {

// "note": an optional file is absent or empty. "warning": content the loader
// ignores, replaces or cannot match. "error": the file cannot be read as the
// loader needs it, or the loader raises.
enum class Severity { kNote, kWarning, kError };

// A line and a column (1-based) that the parser gave.
struct TextPosition {
    int line;
    int column;
};

// An element of an XMDX document by the offset of its record in the file,
// or one of its attributes by its index in the record. XMDX files have no
// lines: a sink works out where such an element stands
// (loom::access::CXmdxDumpLines).
struct XmdxPlace {
    static constexpr std::uint32_t kStartTag = UINT32_MAX;  // the element itself

    std::uint64_t record;
    std::uint32_t attribute = kStartTag;

    friend auto operator<=>(const XmdxPlace&, const XmdxPlace&) = default;
};

// What a report concerns: nothing (the whole file, or no earlier element), the
// start tag of an element of the XML document being read, a position the
// parser gave, or an element of a classification document.
using Subject =
    std::variant<std::monostate, const loom::access::CXmlElement*, TextPosition, XmdxPlace>;

// The text of a report (UTF-8) and its kind. Where it names the line of the
// report's earlier element, that line's number goes in at `earlierLineAt`.
struct Message {
    std::string text;
    std::size_t earlierLineAt = std::string::npos;
    ReportRule rule = ReportRule::kUnclassified;
};

// `text` as a report of the kind `rule`.
inline Message RuledMessage(ReportRule rule, std::string text) {
    return {std::move(text), std::string::npos, rule};
}

// How an entry report changes what a client reaches under its key path.
enum class EntryStep {
    // The answer under the key is `answer`, at `at`; it replaces an earlier one.
    kValue,
    // A group keyed by the key opens at `at`. A group that replaces drops the
    // entries under the key: those that come again replace them.
    kGroupReplaces,
    kGroupMerges,
    // `answer` is the next part of the list answer under the key, at `at`: the
    // list opens at the group that the key names.
    kPart,
};

// One entry that a client can reach, as a loader reads it: the object by its
// accessor name, the key path in the terms of the object's queries, and the
// answer as a client sees it. The texts live until the call returns.
struct EntryReport {
    const char* object;
    EntryStep step;
    std::span<const std::u16string_view> key;
    std::u16string_view answer;
    Subject at;
};

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;

    // Whether the sink takes reports on what files hold (what a loader
    // ignores, replaces or cannot reach). A loader does the work that only
    // such reports need only when it does; reports on whole files are made
    // either way.
    virtual bool WantsContent() const { return true; }
    // Whether the sink takes the entries that clients can reach (Entry). A
    // loader reports none, and does no work for them, when it does not.
    virtual bool WantsEntries() const { return false; }

    // The file that the reports after it concern; every file a loader looks
    // for is opened, missing ones too. `path` stays alive while the reports
    // on it are made.
    virtual void OpenFile(const CString& path) = 0;
    // One report on the file opened last. `earlier` is the element that the
    // reported one repeats or replaces, if any. `message` is called at most
    // once, during this call, so a sink that keeps only some reports builds
    // only their texts. The elements live until the loader's Load returns.
    virtual void Report(Severity severity, const Subject& at, const Subject& earlier,
                        FunctionRef<Message()> message) = 0;
    // One entry of the file opened last, in the order the loader reads them.
    virtual void Entry(const EntryReport&) {}
};

}  // namespace kasys::loading
