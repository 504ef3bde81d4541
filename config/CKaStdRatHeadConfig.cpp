/*
 * Keeps a set of two-character prefixes read from a file and tells whether a code starts with one
 * of them. Load admits only prefixes of the length that PrefixOf cuts from a code, so each stored
 * key is one that a lookup can produce. The set holds views into texts_, which therefore has to
 * keep the text of every prefix in it.
 */
#include "config/CKaStdRatHeadConfig.h"

#include <loom/access/XmlDocument.h>

#include <string>
#include <utility>

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

namespace {

// Shared by the filter on loading, the cut made from a code and the warning text, so the three
// stay in step when it changes.
constexpr int kPrefixLength = 2;

Message NeverMatchesMessage(const CString& prefix) {
    return RuledMessage(ReportRule::kNeverMatches,
                        "prefix " + Quoted(prefix) +
                            " never matches: codes are judged by their first " +
                            std::to_string(kPrefixLength) + " characters");
}

}  // namespace

void CKaStdRatHeadConfig::Load() {
    const std::optional<CString> path = context_.paths.File(kBasicConfigKey, kStdRatHeadFileName);
    if (!path)
        return;
    const Reporter reporter = context_.MakeReporter();
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, reporter, shapes::kPrefixRoot);
    // A repeated prefix changes nothing; one that no code's prefix can equal
    // is not kept.
    const loom::access::CXmlAttrName name(shapes::kPrefixName.name);
    ForEachChild(root, [&](const loom::access::CXmlElementView& row) {
        const std::u16string_view prefix = texts_.StoreAttr(row, name);
        if (prefix.empty()) {
            reporter.Warn(
                row, [&] { return RowIgnoredMessage(row.Element(), shapes::kPrefixName.name); });
            return;
        }
        if (!CanBeLookedUp(prefix)) {
            // The message reads prefix, so it has to be made before Forget gives the text up.
            reporter.Warn(row, [&] { return NeverMatchesMessage(CString(prefix)); });
            texts_.Forget(prefix);
            return;
        }
        reporter.Entry(EntryStep::kValue, {prefix}, u"standard", row);
        prefixes_.SetAt(prefix, true);
    });
}

bool CKaStdRatHeadConfig::CanBeLookedUp(std::u16string_view prefix) {
    return prefix.size() == static_cast<std::size_t>(kPrefixLength);
}

std::optional<CString> CKaStdRatHeadConfig::PrefixOf(const CString& code) {
    // A code of one character has no prefix and is never standard; a code of exactly two
    // characters is its own prefix.
    if (code.GetLength() < kPrefixLength)
        return std::nullopt;
    return code.Left(kPrefixLength);
}

bool CKaStdRatHeadConfig::IsStdRatCode(CString code) {
    const std::optional<CString> prefix = PrefixOf(code);
    return prefix && prefixes_.Contains(prefix->view());
}
