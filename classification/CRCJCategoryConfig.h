#pragma once

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryItemCfg.h"
#include "classification/ClassificationReports.h"
#include "loading/OwnedTable.h"
#include "service/IRCJStructConfig.h"

// The category table: code → category item. A repeated code replaces the
// earlier item.
class CRCJCategoryConfig : public IRCJCategoryConfig {
public:
    void Load(loom::access::IXmdxElementReader* element) override;
    // Load, telling `reports` (when not null) about every entry as it is
    // stored, with the catalog that the entries name.
    void Load(loom::access::IXmdxElementReader* element, ClassificationReports* reports,
              const CRCJCatalogConfig* catalog);
    int GetCount() override { return static_cast<int>(items_.GetCount()); }
    bool FindByCode(const CString& code, IRCJCategoryItemCfg** item) override;

private:
    kasys::loading::OwnedTable<IRCJCategoryItemCfg> items_;
};
