#include "config/CSortConfig.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlDocument.h>

#include <algorithm>

#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/RootSections.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;
using kasys::config::SortRuleTexts;

namespace {

constexpr char16_t kSeparator = u';';
constexpr const char16_t* kResourceOrder = u"ResourceOrder";

bool SameTexts(const CSimpleArray<CString>& a, const CSimpleArray<CString>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Everything the loader keeps of a rule besides its keyword: two rules of a
// keyword with the same lists lose nothing when the later replaces the other.
bool SameLists(const SortOrderItem& a, const SortOrderItem& b) {
    return SameTexts(a.Type2Order, b.Type2Order) && SameTexts(a.Type6Order, b.Type6Order) &&
           SameTexts(a.Type7Order, b.Type7Order);
}

// A rule as its client reads it: the three orders, each as written.
CString RuleAnswer(const SortOrderItem& item) {
    CString answer;
    for (const auto& [name, order] :
         {std::pair{u"2", &item.Type2Order}, std::pair{u"6", &item.Type6Order},
          std::pair{u"7", &item.Type7Order}}) {
        if (!answer.IsEmpty())
            answer += u" ";
        answer += CString(u"Type") + name + u"Order=";
        for (int index = 0; index < order->GetSize(); ++index)
            answer += (index ? u";" : u"") + (*order)[index];
    }
    return answer;
}

}  // namespace

void CSortConfig::Load() {
    // The path names the file itself and is used as given.
    const std::optional<CString> path = context_.paths.Path(kSortConfigKey);
    if (!path)
        return;
    const Reporter reporter = context_.MakeReporter();
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, reporter, shapes::kSortRoot);
    if (!root)
        return;
    ReportUnreadSections(reporter, *root,
                         {shapes::kResourceOrderSection.name, shapes::kSortOrderSection.name});
    ReadResourceOrder(root->GetChildElementAt(shapes::kResourceOrderSection.name, 1), reporter);
    ReadRules(root->GetChildElementAt(shapes::kSortOrderSection.name, 1), reporter);
}

void CSortConfig::ReadResourceOrder(loom::access::CXmlElement* resourceOrder,
                                    const Reporter& reporter) {
    if (!resourceOrder)
        return;
    // Split as written, every piece kept: an empty or unknown text becomes
    // whatever the converter gives for it.
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(Attr(*resourceOrder, shapes::kResourceOrder.name), pieces, kSeparator);
    reporter.Entry(EntryStep::kGroupReplaces, {kResourceOrder}, {}, resourceOrder);
    for (const CString& piece : pieces) {
        const EResourceType type = TextToEResourceType(piece, 0);
        if (type == ERESOURCE_UNKNOWN)
            reporter.Warn(resourceOrder, [&] {
                return RuledMessage(ReportRule::kUnknownValue,
                                    UnknownMessage("resource type", piece));
            });
        resourceOrder_.Add(type);
        if (reporter.WantsEntries())
            reporter.Entry(EntryStep::kPart, {kResourceOrder},
                           CString(EResourceTypeToText(type)).view(), resourceOrder);
    }
}

void CSortConfig::ReadRules(loom::access::CXmlElement* sortOrder, const Reporter& reporter) {
    ElementHistory keywords;
    const GroupRows rows{reporter, &keywords};
    const loom::access::CXmlAttrName keywordName(shapes::kSortKeyword.name);
    const SortRuleTexts::ListNames lists;
    ForEachChild(sortOrder, [&](const loom::access::CXmlElementView& rule) {
        const std::u16string_view keyword = texts_.StoreAttr(rule, keywordName);
        // The replaced rule stays in the table's storage, so it can be compared
        // with the one stored in its place.
        const SortRuleTexts* const earlier = reporter ? items_.Find(keyword) : nullptr;
        const SortRuleTexts& stored = items_.Replace(keyword, rule, lists, texts_);
        if (reporter.WantsEntries())
            reporter.Entry(EntryStep::kValue, {keyword},
                           RuleAnswer(stored.Item(CString(keyword))).view(), rule);
        if (reporter) {
            const CString keywordText(keyword);
            rows.Keyed(rule, keyword,
                       earlier && !SameLists(earlier->Item(keywordText), stored.Item(keywordText)));
        }
    });
}

void CSortConfig::GetResourceOrder(CSimpleArray<EResourceType>& order) {
    order = resourceOrder_;
}

SortOrderItem* CSortConfig::GetSortOrderItem(const CString& keyword) {
    const SortRuleTexts* const rule = items_.Find(keyword.view());
    return rule ? &rule->Item(keyword) : nullptr;
}
