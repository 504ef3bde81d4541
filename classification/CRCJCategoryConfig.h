#pragma once

#include "classification/CRCJCategoryItemCfg.h"
#include "config/OwnedTable.h"
#include "service/IRCJStructConfig.h"

// The category table: code → category item. A repeated code replaces the
// earlier item.
class CRCJCategoryConfig : public IRCJCategoryConfig {
public:
    void Load(loom::access::IXmdxElementReader* element) override;
    int GetCount() override { return static_cast<int>(items_.GetCount()); }
    bool FindByCode(const CString& code, IRCJCategoryItemCfg** item) override;

private:
    kasys::config::OwnedTable<IRCJCategoryItemCfg> items_;
};
