#pragma once

#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/CriticalSection.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "common/QkBlockStorage.h"
#include "loading/LoadContext.h"
#include "loading/TextArena.h"
#include "service/IAgainCollectCfg.h"
#include "summary/AgainRuleRecord.h"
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
    // A rule as it is kept, and its interface object once a client got it.
    struct Rule {
        AgainRuleRecord record;
        std::atomic<CAgainColItem*> item{nullptr};
    };

    // Reads the rule file `path`; false when it did not load.
    bool LoadRules(const CString& path, const kasys::loading::Reporter& reporter);
    void ReadRules(loom::access::CXmlElement* root, const kasys::loading::Reporter& reporter);
    // Reports the rule `record` read from the element `rule`.
    static void ReportRule(const AgainRuleRecord& record, const loom::access::CXmlElement& rule,
                           const kasys::loading::Reporter& reporter);
    // The interface object of `rule`, made the first time it is handed out.
    CAgainColItem* ItemOf(Rule& rule);
    loom::access::CXmlElement* LoadLaborFile();
    // The labour root as the entry a client reaches: its name and number of children.
    static void ReportLaborRoot(const loom::access::CXmlElement& root,
                                const kasys::loading::Reporter& reporter);

    // The rules, in file order, their texts in the arena.
    kasys::loading::TextArena texts_;
    std::deque<Rule> rules_;
    // The interface objects handed out; they lie in block storage, not a heap
    // block each. Made under the lock.
    TvLoomEx::data::QkBlockStorage<CAgainColItem> items_;
    std::mutex itemsLock_;
    loom::access::CXmlDocument laborDocument_;
    std::atomic<loom::access::CXmlElement*> laborRoot_{nullptr};
    // Serialises the loading of the labour file.
    loom::commkit::CCriticalSectionHandle lock_;

    kasys::loading::LoadContext context_;
};
