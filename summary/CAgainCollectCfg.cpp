#include "summary/CAgainCollectCfg.h"

#include <loom/commkit/FileToolkit.h>

#include <optional>
#include <utility>

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"
#include "summary/CAgainColItem.h"

using namespace kasys::loading;
using loom::access::CXmlElement;

CAgainCollectCfg::~CAgainCollectCfg() {
    // The rules go first; then the lock, the labour document and the list.
    items_.Clear();
    rules_.clear();
}

void CAgainCollectCfg::Load() {
    const std::optional<CString> path = context_.paths.File(kSummaryRulesKey, kSummaryRuleFileName);
    if (!path)
        return;
    const Reporter reporter = context_.MakeReporter();
    // The labour file comes with the rules; a check reads it in any case.
    if (LoadRules(*path, reporter) || reporter)
        LoadLaborFile();
}

bool CAgainCollectCfg::LoadRules(const CString& path, const Reporter& reporter) {
    // The rules keep what they need: the document goes before the labour file comes.
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, path, reporter, shapes::kSummaryRoot);
    if (root)
        ReadRules(root, reporter);
    return root != nullptr;
}

void CAgainCollectCfg::ReadRules(CXmlElement* root, const Reporter& reporter) {
    const loom::access::CXmlAttrName templateTypeName(shapes::kTemplateType.name);
    const AgainRuleRecord::AttributeNames names;
    ForEachChild(root, [&](const loom::access::CXmlElementView& group) {
        const std::u16string_view templateType = texts_.StoreAttr(group, templateTypeName);
        if (templateType.empty()) {
            reporter.Warn(group, [&] {
                return RuledMessage(
                    ReportRule::kIgnoredGroup,
                    GroupIgnoredMessage(group.Element(), shapes::kTemplateType.name));
            });
            return;
        }
        // A rule fails to load only without an element: every one is kept.
        ForEachChild(group, [&](const loom::access::CXmlElementView& rule) {
            AgainRuleRecord& record = rules_.emplace_back().record;
            record.Read(templateType, rule, names, texts_);
            ReportRule(record, rule.Element(), reporter);
        });
    });
}

void CAgainCollectCfg::ReportRule(const AgainRuleRecord& record, const CXmlElement& rule,
                                  const Reporter& reporter) {
    if (!reporter && !reporter.WantsEntries())
        return;
    CAgainColItem item;
    item.Load(record);
    if (reporter)
        item.Report(rule, reporter);
    if (reporter.WantsEntries())
        item.ReportEntry(rule, CString(record.templateType), reporter);
}

IAgainColItem* CAgainCollectCfg::FindItem(CString pageKey, CString text, EAttType module) {
    for (Rule& rule : rules_) {
        if (rule.record.IsMatch(pageKey, text, module))
            return ItemOf(rule);
    }
    return nullptr;
}

CAgainColItem* CAgainCollectCfg::ItemOf(Rule& rule) {
    if (CAgainColItem* const item = rule.item.load(std::memory_order_acquire))
        return item;
    const std::lock_guard making(itemsLock_);
    if (CAgainColItem* const item = rule.item.load(std::memory_order_relaxed))
        return item;  // made by a caller that held the lock before us
    CAgainColItem* const item = items_.Make();
    item->Load(rule.record);
    rule.item.store(item, std::memory_order_release);
    return item;
}

CXmlElement* CAgainCollectCfg::GetLaborRoot() {
    if (CXmlElement* const root = laborRoot_.load(std::memory_order_acquire))
        return root;
    return LoadLaborFile();
}

CXmlElement* CAgainCollectCfg::LoadLaborFile() {
    loom::commkit::CCriticalSectionSync guard(lock_);
    if (CXmlElement* const root = laborRoot_.load(std::memory_order_relaxed))
        return root;  // loaded by a caller that held the lock before us
    const std::optional<CString> path = context_.paths.File(kSummaryRulesKey, kLaborRuleFileName);
    if (!path)
        return nullptr;
    // Its layout belongs to the clients of GetLaborRoot: only its loading is reported.
    CXmlElement* const root = LoadConfigXml(laborDocument_, *path, context_.MakeReporter());
    if (!root)
        return nullptr;
    ReportLaborRoot(*root, context_.MakeReporter());
    laborRoot_.store(root, std::memory_order_release);
    return root;
}

void CAgainCollectCfg::ReportLaborRoot(const CXmlElement& root, const Reporter& reporter) {
    if (!reporter.WantsEntries())
        return;
    const CString answer = root.GetElementName() + u" children=" +
                           CString::FromUtf8(std::to_string(root.GetChildElementCount()));
    reporter.Entry(EntryStep::kValue, {u"LaborRoot"}, answer.view(), &root);
}
