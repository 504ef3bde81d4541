/*
 * Hands the queries of a catalog item to the tree it belongs to, and builds or destroys that tree
 * for the item that was loaded. An item without a tree answers with fixed defaults. The searches
 * pass the item's own number and the last one of its subtree, so they look below the item and not
 * at the item itself.
 */
#include "classification/CRcjCatalogItemCfg.h"

#include <loom/access/XmdxElmReader.h>

#include "classification/CRcjCatalogTree.h"
#include "classification/StoredElement.h"

CRcjCatalogItemCfg::CRcjCatalogItemCfg() = default;

CRcjCatalogItemCfg::~CRcjCatalogItemCfg() {
    ReleaseTree();
}

// Items below the loaded one share tree_ without owning it; a delete from them would destroy the
// tree a second time.
void CRcjCatalogItemCfg::ReleaseTree() {
    if (ownsTree_)
        delete tree_;
    tree_ = nullptr;
    ownsTree_ = false;
    childCount_ = 0;
}

void CRcjCatalogItemCfg::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr);
}

void CRcjCatalogItemCfg::Load(loom::access::IXmdxElementReader* element,
                              ClassificationReports* reports) {
    // Every element is read in place, in its document or in a copy.
    const loom::access::CXmdxElmReader reader =
        kasys::classification::StoredElement(loom::access::CXmdxElmReader(element));
    // The release waits until the new element is ready: if StoredElement throws, the present tree
    // stays.
    ReleaseTree();
    try {
        // The constructor sets this item's tree_ and childCount_ through Place, so a throw midway
        // would leave tree_ pointing to a destroyed tree if the handler did not reset it.
        tree_ = new CRcjCatalogTree(*this, kasys::classification::StoredDocument(reader), reports);
        ownsTree_ = true;
    } catch (...) {
        tree_ = nullptr;  // a load that fails leaves the item as constructed
        childCount_ = 0;
        throw;
    }
}

CString CRcjCatalogItemCfg::Text(Attr attribute) const {
    return tree_ ? tree_->Text(*this, attribute) : CString();
}

CString CRcjCatalogItemCfg::GetSummaryName() {
    return tree_ ? tree_->SummaryName(*this) : CString();
}

double CRcjCatalogItemCfg::GetPrice() {
    return tree_ ? tree_->Number(*this, kPrice) : 0;
}

// The default here is 1.0, not 0 as for the price. A loaded item that lacks the attribute gets the
// number of an empty text instead.
double CRcjCatalogItemCfg::GetConvertFactor() {
    return tree_ ? tree_->Number(*this, kConvertFactor) : 1.0;
}

IRcjCatalogItemCfg* CRcjCatalogItemCfg::GetChild(int index) {
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!tree_ || index < 0 || static_cast<std::uint32_t>(index) >= childCount_)
        return nullptr;
    return tree_->Child(*this, static_cast<std::uint32_t>(index));
}

bool CRcjCatalogItemCfg::HoldsClassifyId(const CString& classifyId) const {
    return tree_ && tree_->FindByClassifyId(number_, last_, classifyId);
}

bool CRcjCatalogItemCfg::FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                                           const CString& unit) {
    CRcjCatalogItemCfg* found =
        tree_ ? tree_->FindBySummary(number_, last_, summaryName, unit) : nullptr;
    // On a miss *item keeps what the caller had there.
    if (!found)
        return false;
    *item = found;
    return true;
}

bool CRcjCatalogItemCfg::FindItemByClassifyID(IRcjCatalogItemCfg** item,
                                              const CString& classifyId) {
    CRcjCatalogItemCfg* found =
        tree_ ? tree_->FindByClassifyId(number_, last_, classifyId) : nullptr;
    if (!found)
        return false;
    *item = found;
    return true;
}
