/*
 * Builds the catalog tree from an XML element and hands each lookup on to the tree's root item.
 * Before the first Load there is no root, and the lookups answer false without touching `item`.
 */
#include "classification/CRCJCatalogConfig.h"

#include <loom/access/XmdxElmReader.h>

void CRCJCatalogConfig::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr);
}

void CRCJCatalogConfig::Load(loom::access::IXmdxElementReader* element,
                             ClassificationReports* reports) {
    loom::access::CXmdxElmReader reader(element);
    // Destroys the root of an earlier load, so a pointer from GetRootItem is good only until the
    // next Load.
    root_ = std::make_unique<CRcjCatalogItemCfg>();
    root_->Load(reader.Detach(), reports);
}

bool CRCJCatalogConfig::HoldsClassifyId(const CString& classifyId) const {
    return root_ && root_->HoldsClassifyId(classifyId);
}

bool CRCJCatalogConfig::FindItemByClassifyID(IRcjCatalogItemCfg** item, const CString& classifyId) {
    return root_ && root_->FindItemByClassifyID(item, classifyId);
}

bool CRCJCatalogConfig::FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                                          const CString& unit) {
    return root_ && root_->FindItemBySummary(item, summaryName, unit);
}
