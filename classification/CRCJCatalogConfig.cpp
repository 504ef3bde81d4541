#include "classification/CRCJCatalogConfig.h"

#include <loom/access/XmdxElmReader.h>

void CRCJCatalogConfig::Load(loom::access::IXmdxElementReader* element) {
    loom::access::CXmdxElmReader reader(element);
    root_ = std::make_unique<CRcjCatalogItemCfg>();
    root_->Load(reader.Detach());
}

bool CRCJCatalogConfig::FindItemByClassifyID(IRcjCatalogItemCfg** item, const CString& classifyId) {
    return root_ && root_->FindItemByClassifyID(item, classifyId);
}

bool CRCJCatalogConfig::FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                                          const CString& unit) {
    return root_ && root_->FindItemBySummary(item, summaryName, unit);
}
