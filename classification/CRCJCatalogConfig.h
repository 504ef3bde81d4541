#pragma once

#include <memory>

#include "classification/CRcjCatalogItemCfg.h"
#include "service/IRCJStructConfig.h"

// The classification catalog: a tree of items whose root stands for the
// "Catalog" element itself.
class CRCJCatalogConfig : public IRCJCatalogConfig {
public:
    CRCJCatalogConfig() = default;
    CRCJCatalogConfig(const CRCJCatalogConfig&) = delete;
    CRCJCatalogConfig& operator=(const CRCJCatalogConfig&) = delete;

    void Load(loom::access::IXmdxElementReader* element) override;
    // Load, gathering what the classification cannot use for `reports`.
    void Load(loom::access::IXmdxElementReader* element, ClassificationReports* reports);
    IRcjCatalogItemCfg* GetRootItem() override { return root_.get(); }
    bool FindItemByClassifyID(IRcjCatalogItemCfg** item, const CString& classifyId) override;
    bool FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                           const CString& unit) override;

    // Whether an item of the catalog (below its root) has that ID.
    bool HoldsClassifyId(const CString& classifyId) const;
    // The loaded items; null before a load.
    const CRcjCatalogTree* Tree() const { return root_ ? root_->OwnTree() : nullptr; }

private:
    std::unique_ptr<CRcjCatalogItemCfg> root_;
};
