/*
 * Turns a loader's passage through its keyed groups into warnings and entries. Opened returns the
 * GroupRows that then records the group's rows and builds their key paths, while Skipped and
 * Unreached handle groups whose rows stay unread. The histories in groups_ and rows_ grow with
 * these calls, so "earlier" means earlier in call order.
 */
#include "loading/GroupReports.h"

#include <algorithm>

#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

namespace kasys::loading {

std::vector<std::string> UnlessAsked(const loom::access::CXmlElement& group,
                                     const char16_t* attribute, bool asked, bool explain) {
    if (asked)
        return {};
    return {Explained(explain, [&] { return GroupIgnoredMessage(group, attribute); })};
}

void GroupRows::Keyed(const loom::access::CXmlElementView& row, std::u16string_view key,
                      bool replaces) const {
    if (!reporter)
        return;
    const CString keyText(key);
    const loom::access::CXmlElement& element = row.Element();
    // Recorded even when nothing is replaced, so that a later row of this key can point back to
    // it. The guard above also covers keys, which Opened leaves null when only entries are wanted.
    const loom::access::CXmlElement* const earlier = keys->Record(keyText, element);
    if (earlier && replaces)
        reporter.Warn(
            &element, [&] { return ReplacedValueMessage(keyText); }, earlier);
}

void GroupReports::Skipped(const loom::access::CXmlElementView& view) const {
    if (!reporter_.HasSink())
        return;
    const loom::access::CXmlElement& group = view.Element();
    reporter_.Warn(&group, [&] {
        return RuledMessage(ReportRule::kIgnoredGroup, GroupIgnoredMessage(group, keyAttribute_));
    });
}

bool GroupReports::Unreached(const loom::access::CXmlElementView& view,
                             std::u16string_view key) const {
    if (!unreachable_)
        return false;
    const loom::access::CXmlElement& group = view.Element();
    // Asked even when nothing is reported, since the result decides whether the rows are read; an
    // empty text still counts as a reason.
    std::vector<std::string> reasons =
        unreachable_(group, keyAttribute_, CString(key), static_cast<bool>(reporter_));
    for (std::string& reason : reasons)
        reporter_.Warn(&group,
                       [&] { return RuledMessage(ReportRule::kIgnoredGroup, std::move(reason)); });
    return !reasons.empty();
}

std::array<std::u16string_view, 3> GroupRows::KeyPath(std::u16string_view key) const {
    // At depth 1, path {"A"} and key "x" give {"A", "x", ""}.
    std::array<std::u16string_view, 3> keyPath{};
    std::copy_n(path.begin(), depth, keyPath.begin());
    keyPath[depth] = key;
    return keyPath;
}

GroupRows GroupReports::Opened(const loom::access::CXmlElementView& view, std::u16string_view key,
                               RepeatedGroup repeated, const GroupRows* outer) {
    if (!reporter_ && !reporter_.WantsEntries())
        return {};
    const loom::access::CXmlElement& group = view.Element();
    GroupRows rows{reporter_};
    ReportOpened(group, rows, key, repeated, outer);
    if (!reporter_)
        return rows;
    const CString keyText(key);
    const loom::access::CXmlElement* const earlier = groups_.Record(keyText, group);
    if (repeated == RepeatedGroup::kMerge) {
        // Keeps the earlier group's row keys, so a repeat is found across both groups.
        rows.keys = &rows_.FindOrAdd(key);
        return rows;
    }
    if (earlier)
        reporter_.Warn(
            &group, [&] { return ReplacedGroupMessage(keyText); }, earlier);
    // Starts an empty history, so rows of the discarded group are not taken for earlier ones.
    rows.keys = &rows_.Replace(key);
    return rows;
}

void GroupReports::ReportOpened(const loom::access::CXmlElement& group, GroupRows& rows,
                                std::u16string_view key, RepeatedGroup repeated,
                                const GroupRows* outer) const {
    if (!reporter_.WantsEntries())
        return;
    // The outer keys must be in place before this key is appended. path has two places, so outer
    // may have depth 1 at most.
    if (outer)
        rows.path = outer->path, rows.depth = outer->depth;
    rows.path[rows.depth++] = key;
    reporter_.Entry(
        repeated == RepeatedGroup::kMerge ? EntryStep::kGroupMerges : EntryStep::kGroupReplaces,
        rows.Group(), {}, &group);
}

}  // namespace kasys::loading
