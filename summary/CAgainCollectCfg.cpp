#include "summary/CAgainCollectCfg.h"

#include <loom/commkit/FileToolkit.h>

#include <optional>
#include <utility>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "summary/CAgainColItem.h"

using kasys::config::Attr;
using kasys::config::ForEachChild;
using loom::access::CXmlElement;

CAgainCollectCfg::~CAgainCollectCfg() {
    // The rules go first; then the lock, the labour document and the list.
    rules_.RemoveAll();
}

void CAgainCollectCfg::Load() {
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kSummaryRulesKey, kasys::config::kSummaryRuleFileName);
    if (!path || !loom::commkit::CFileToolkit::FileExist(*path))
        return;
    loom::access::CXmlDocument document;
    if (!document.LoadFile(*path, loom::access::DOC_FORMAT_AUTO))
        return;
    ReadRules(document.GetElementRoot());
    LoadLaborFile();
}

void CAgainCollectCfg::ReadRules(CXmlElement* root) {
    ForEachChild(root, [this](CXmlElement& group) {
        const CString templateType = Attr(group, u"模板类型");
        if (templateType.IsEmpty())
            return;
        ForEachChild(&group, [&](CXmlElement& rule) {
            auto item = std::make_unique<CAgainColItem>();
            if (item->Load(templateType, &rule))
                rules_.Add(std::move(item));
        });
    });
}

IAgainColItem* CAgainCollectCfg::FindItem(CString pageKey, CString text, EAttType module) {
    for (const auto& rule : rules_) {
        if (rule->IsMatch(pageKey, text, module))
            return rule.get();
    }
    return nullptr;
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
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kSummaryRulesKey, kasys::config::kLaborRuleFileName);
    if (!path || !laborDocument_.LoadFile(*path, loom::access::DOC_FORMAT_AUTO))
        return nullptr;
    CXmlElement* const root = laborDocument_.GetElementRoot();
    laborRoot_.store(root, std::memory_order_release);
    return root;
}
