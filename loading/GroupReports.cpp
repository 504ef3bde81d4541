#include "loading/GroupReports.h"

#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

namespace kasys::loading {

std::vector<std::string> UnlessAsked(const loom::access::CXmlElement& group,
                                     const char16_t* attribute, bool asked, bool explain) {
    if (asked)
        return {};
    return {Explained(explain, [&] { return GroupIgnoredMessage(group, attribute); })};
}

void GroupRows::Keyed(const loom::access::CXmlElement& row, std::u16string_view key,
                      bool replaces) const {
    if (!reporter)
        return;
    const CString keyText(key);
    const loom::access::CXmlElement* const earlier = keys->Record(keyText, row);
    if (earlier && replaces)
        reporter.Warn(
            &row, [&] { return ReplacedValueMessage(keyText); }, earlier);
}

void GroupReports::Skipped(const loom::access::CXmlElement& group) const {
    reporter_.Warn(&group, [&] {
        return RuledMessage(ReportRule::kIgnoredGroup, GroupIgnoredMessage(group, keyAttribute_));
    });
}

bool GroupReports::Unreached(const loom::access::CXmlElement& group,
                             std::u16string_view key) const {
    if (!unreachable_)
        return false;
    std::vector<std::string> reasons =
        unreachable_(group, keyAttribute_, CString(key), static_cast<bool>(reporter_));
    for (std::string& reason : reasons)
        reporter_.Warn(&group,
                       [&] { return RuledMessage(ReportRule::kIgnoredGroup, std::move(reason)); });
    return !reasons.empty();
}

GroupRows GroupReports::Opened(const loom::access::CXmlElement& group, std::u16string_view key,
                               RepeatedGroup repeated) {
    if (!reporter_)
        return {};
    const CString keyText(key);
    const loom::access::CXmlElement* const earlier = groups_.Record(keyText, group);
    if (repeated == RepeatedGroup::kMerge)
        return {reporter_, &rows_.FindOrAdd(key)};
    if (earlier)
        reporter_.Warn(
            &group, [&] { return ReplacedGroupMessage(keyText); }, earlier);
    return {reporter_, &rows_.Replace(key)};
}

}  // namespace kasys::loading
