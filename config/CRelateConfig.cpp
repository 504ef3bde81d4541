#include "config/CRelateConfig.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlDocument.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

void CRelateConfig::Load() {
    // Joined with a separator of its own: a folder that already ends in one
    // gives a doubled separator, which the file layer accepts.
    const std::optional<CString> path = context_.paths.File(kBasicConfigKey, kRelateFileName);
    if (!path)
        return;
    const Reporter reporter = context_.MakeReporter();
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, reporter, shapes::kRelateRoot);
    // Rules of one library are merged, so a repeated "ResLib" loses nothing.
    const RuleNames names;
    ForEachChild(
        root, [&](const loom::access::CXmlElementView& rule) { ReadRule(rule, names, reporter); });
}

CRelateConfig::RuleNames::RuleNames()
    : library(shapes::kRelateLibrary.name), related(shapes::kRelateRelated.name) {}

void CRelateConfig::ReadRule(const loom::access::CXmlElementView& rule, const RuleNames& names,
                             const Reporter& reporter) {
    // Split as written: no width conversion, no trimming.
    const std::u16string_view library = texts_.StoreAttr(rule, names.library);
    const std::optional<std::string_view> related = rule.StoredAttr(names.related);
    if (reporter || reporter.WantsEntries()) {
        const CString relatedText = rule.Attr(names.related);
        if (reporter)
            ReportRule(rule.Element(), CString(library), relatedText, reporter);
        if (reporter.WantsEntries())
            ReportRelated(rule.Element(), library, relatedText.view(), reporter);
    }
    rules_.Add(library, related ? texts_.StoreBytes(*related) : std::string_view());
}

void CRelateConfig::ReportRule(const loom::access::CXmlElement& rule, const CString& library,
                               const CString& relatedText, const Reporter& reporter) {
    // A rule stored where no query reaches it, or that adds no name one can ask for.
    CSimpleArray<CString> related;
    CKaToolkit::GetValueList(relatedText, related, u';');
    if (!CanBeAskedFor(library))
        reporter.Warn(&rule, [&] { return RowIgnoredMessage(rule, shapes::kRelateLibrary.name); });
    else if (relatedText.IsEmpty())
        reporter.Warn(&rule, [&] { return RowIgnoredMessage(rule, shapes::kRelateRelated.name); });
    else if (std::none_of(related.begin(), related.end(), CanBeAskedFor))
        reporter.Warn(&rule, [&] {
            return RuledMessage(ReportRule::kNamesNothing, TagOf(rule) + " names no library in " +
                                                               Quoted(shapes::kRelateRelated.name) +
                                                               ": ignored");
        });
}

void CRelateConfig::ReportRelated(const loom::access::CXmlElement& rule,
                                  std::u16string_view library, std::u16string_view relatedText,
                                  const Reporter& reporter) {
    if (!CanBeAskedFor(CString(library)))
        return;
    CSimpleArray<CString> related;
    CKaToolkit::GetValueList(CString(relatedText), related, u';');
    for (const CString& name : related) {
        if (CanBeAskedFor(name))
            reporter.Entry(EntryStep::kValue, {library, name.view()}, u"related", &rule);
    }
}

bool CRelateConfig::CanBeAskedFor(const CString& name) {
    return !name.IsEmpty();
}

bool CRelateConfig::IsRelated(CString resLib, CString desLib) {
    if (!CanBeAskedFor(resLib) || !CanBeAskedFor(desLib))
        return false;
    return rules_.Contains(resLib.view(), desLib);
}
