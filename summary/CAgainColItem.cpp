/*
 * Holds a rule in the form clients receive, with its own copies of the texts, and reports on it.
 * Both ways of loading end in the copy from a record, so a rule read straight from an element gets
 * the same conversions as one kept in a list. The reporting methods read the element again beside
 * the loaded values, so they must be given the element from which the rule was loaded.
 */
#include "summary/CAgainColItem.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/StringToolkit.h>

#include <string>
#include <utility>

#include "loading/FileShapes.h"
#include "loading/NumberText.h"
#include "loading/ReportMessages.h"
#include "loading/ShortestText.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

bool CAgainColItem::Load(CString templateType, loom::access::CXmlElement* element) {
    if (!element)
        return false;
    // The arena and the record live only for this call; that suffices because loading from the
    // record copies each text into a member before they go.
    TextArena texts;
    AgainRuleRecord record;
    record.Read(templateType.view(), *element, texts);
    Load(record);
    return true;
}

void CAgainColItem::Load(const AgainRuleRecord& record) {
    // Joined once here, so that IsMatch can compare whole keys.
    sourcePageKey_ = record.PageKey();
    sourceModule_ = record.sourceModule;
    targetModule_ = record.targetModule;
    targetName_ = CString(record.targetName);
    targetUnit_ = CString(record.targetUnit);
    targetPrice_ = CString(record.targetPrice);
    adjustment_ = record.adjustment;
    record.CopyVariables(variables_);
}

bool CAgainColItem::IsMatch(CString pageKey, CString text, EAttType module) {
    if (module != sourceModule_)
        return false;
    if (!loom::commkit::DataConvert::StringEqual(pageKey, sourcePageKey_))
        return false;
    // Reached only when module and page key fit, which spares the other rules the text search.
    return MentionsAVariable(std::move(text), variables_);
}

CString CAgainColItem::EntryAnswer() const {
    CString variables;
    // The separator is left out while the joined text is still empty: "a" and "b" give "a;b", but
    // an empty first piece leaves no trace, so "" and "b" give "b".
    for (const CString& variable : variables_)
        variables += (variables.IsEmpty() ? u"" : u";") + variable;
    return u"变量=" + variables + u" 目标模块=" + EAttTypeToText(targetModule_) + u" 目标名称=" +
           targetName_ + u" 目标单位=" + targetUnit_ + u" 目标单价=" + targetPrice_ + u" 调整量=" +
           CString::FromUtf8(ShortestText(adjustment_));
}

void CAgainColItem::ReportEntry(const loom::access::CXmlElement& rule, const CString& templateType,
                                const Reporter& reporter) const {
    if (variables_.GetSize() == 0)
        return;
    const CString answer = EntryAnswer();
    // The page is taken as written, while the module is named from its converted value. These
    // strings are locals because the entry is passed views of them, which must stay valid during
    // the call.
    const CString page = Attr(rule, shapes::kRulePage.name);
    const CString module = EAttTypeToText(sourceModule_);
    reporter.Entry(EntryStep::kPart, {templateType.view(), page.view(), module.view()},
                   answer.view(), &rule);
}

void CAgainColItem::Report(const loom::access::CXmlElement& rule, const Reporter& reporter) const {
    if (!reporter)
        return;
    for (const char16_t* attribute :
         {shapes::kRuleSourceModule.name, shapes::kRuleTargetModule.name}) {
        const CString module = Attr(rule, attribute);
        // Converts the written text again, with the same arguments as the record's reading, so
        // that the warning can quote the text; the item itself keeps only the converted module.
        if (TextToEAttType(module, 0) == EATT_UNKNOWN)
            reporter.Warn(&rule, [&] {
                return RuledMessage(ReportRule::kUnknownValue,
                                    UnknownMessage("calculation module", module));
            });
    }
    const CString adjustment = Attr(rule, shapes::kRuleAdjustment.name);
    // Needs both forms: the text as written and the number it became when the record was read.
    if (LosesWhatIsWritten(adjustment, adjustment_))
        reporter.Warn(&rule, [&] { return NumberMessage(adjustment, adjustment_); });
    // The empty text splits into no variable at all; a variable that even the
    // empty text mentions is mentioned by every text.
    if (variables_.GetSize() == 0)
        reporter.Warn(&rule, [] {
            return RuledMessage(ReportRule::kNeverMatches, "rule without variables never matches");
        });
    else if (MentionsAVariable(CString(), variables_))
        reporter.Warn(&rule, [] {
            return RuledMessage(ReportRule::kMatchesEverything,
                                "an empty piece of " + Quoted(shapes::kRuleVariables.name) +
                                    " makes the rule match every text");
        });
}
