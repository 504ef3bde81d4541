#pragma once

// The reports of a loader that reads keyed groups of rows (XmlWalk.h): groups
// it skips, replaces or never reaches, and rows whose value replaces an
// earlier row's.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>
#include <loom/access/XmlElementView.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loading/ElementHistory.h"
#include "loading/KeyedGroupRules.h"
#include "loading/OwnedTable.h"
#include "loading/Reporter.h"

namespace kasys::loading {

// The report of a group whose key no query asks for (`asked` false): the
// group's rows are ignored. Nothing for a group that is asked for.
std::vector<std::string> UnlessAsked(const loom::access::CXmlElement& group,
                                     const char16_t* attribute, bool asked, bool explain);

// A reason of an UnreachableGroup: the text that `text` makes when `explain`,
// else the empty text, without making it.
template <class MakeText>
std::string Explained(bool explain, MakeText&& text) {
    return explain ? std::string(text()) : std::string();
}

// The rows of one group as a loader fills them, with what their reports need.
// Its reporter is null when nothing is reported, or when the group itself was
// reported as never reached; it holds a sink that wants no reports on content
// when only entries are wanted.
struct GroupRows {
    Reporter reporter;
    ElementHistory* keys = nullptr;  // the row keys met so far in the group's table
    // The keys of the group and of the groups it lies in, outermost first: the
    // start of its rows' key paths. Only while entries are reported.
    std::array<std::u16string_view, 2> path{};
    std::size_t depth = 0;

    // The key path of a row of the group keyed `key`, for as long as `key` lives.
    std::array<std::u16string_view, 3> KeyPath(std::u16string_view key) const;
    std::span<const std::u16string_view> Group() const { return {path.data(), depth}; }

    // Records the key of `row`; reports the row when its value `replaces` an
    // earlier row's value with another. Only while reporting.
    void Keyed(const loom::access::CXmlElementView& row, std::u16string_view key,
               bool replaces) const;
};

class GroupReports {
public:
    GroupReports(const Reporter& reporter, const char16_t* keyAttribute,
                 const UnreachableGroup& unreachable)
        : reporter_(reporter), keyAttribute_(keyAttribute), unreachable_(unreachable) {}

    // A group ignored with its rows for its empty key.
    void Skipped(const loom::access::CXmlElementView& group) const;
    // True when no query reads the rows of the table of `key`, so that the
    // group's rows are not read: the reasons are reported.
    bool Unreached(const loom::access::CXmlElementView& group, std::u16string_view key) const;
    // A group whose rows go into the table of `key`; `outer` is the group it
    // lies in, if any.
    GroupRows Opened(const loom::access::CXmlElementView& group, std::u16string_view key,
                     RepeatedGroup repeated, const GroupRows* outer = nullptr);

private:
    void ReportOpened(const loom::access::CXmlElement& group, GroupRows& rows,
                      std::u16string_view key, RepeatedGroup repeated,
                      const GroupRows* outer) const;

    Reporter reporter_;
    const char16_t* keyAttribute_;
    const UnreachableGroup& unreachable_;
    ElementHistory groups_;
    OwnedTable<ElementHistory> rows_;  // mirrors the loader's tables, under their keys
};

}  // namespace kasys::loading
