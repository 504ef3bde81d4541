#pragma once

#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/CriticalSection.h>

#include <atomic>
#include <utility>

#include "common/CQkList.h"
#include "common/QkBlockStorage.h"
#include "loading/LoadContext.h"
#include "service/IAgainCollectCfg.h"
#include "summary/CAgainColItem.h"

// Secondary summary rules: the rules of "资源二次汇总配置.xml", in file order,
// and the document of "人工二次汇总配置.xml", handed out as its root element.
// Both files lie in the folder of the path-table key "二次汇总规则配置".
class CAgainCollectCfg : public IAgainCollectCfg {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CAgainCollectCfg(kasys::loading::LoadContext context) : context_(std::move(context)) {}
    CAgainCollectCfg(const CAgainCollectCfg&) = delete;
    CAgainCollectCfg& operator=(const CAgainCollectCfg&) = delete;
    ~CAgainCollectCfg() override;

    // The first rule, in file order, that matches; null when none does.
    IAgainColItem* FindItem(CString pageKey, CString text, EAttType module) override;
    // Reads the rules and, when the rule file loaded, the labour file.
    void Load() override;
    // The labour root, loading the labour file while it is still absent (each
    // call tries again); null when the file cannot be loaded. Concurrent first
    // calls load the file once.
    loom::access::CXmlElement* GetLaborRoot() override;

private:
    void ReadRules(loom::access::CXmlElement* root, const kasys::loading::Reporter& reporter);
    loom::access::CXmlElement* LoadLaborFile();
    // The labour root as the entry a client reaches: its name and number of children.
    static void ReportLaborRoot(const loom::access::CXmlElement& root,
                                const kasys::loading::Reporter& reporter);

    // The rules, in file order; they lie in block storage, not a heap block each.
    TvLoomEx::data::QkBlockStorage<CAgainColItem> items_;
    TvLoomEx::data::CQkList<CAgainColItem*> rules_;
    loom::access::CXmlDocument laborDocument_;
    std::atomic<loom::access::CXmlElement*> laborRoot_{nullptr};
    // Serialises the loading of the labour file.
    loom::commkit::CCriticalSectionHandle lock_;

    kasys::loading::LoadContext context_;
};
