#pragma once

#include <atl/CString.h>

#include <cstdint>

#include "service/IRCJStructConfig.h"

class CRcjCatalogTree;
class ClassificationReports;

// A classification item of the catalog. Load builds the item and its whole
// subtree from the element, with an explicit stack instead of recursion (see
// CRcjCatalogTree). The loaded item owns the tree: the document's bytes, the
// items below it in blocks, their child links and the index of the two
// searches. An item holds no texts: its getters decode them from its element
// in the document on each call.
class CRcjCatalogItemCfg : public IRcjCatalogItemCfg {
public:
    // The attributes an item reads, in the order Load reads them.
    enum Attr { kClassifyId, kName, kSummaryName, kUnit, kPrice, kConvertUnit, kConvertFactor };

    CRcjCatalogItemCfg();
    CRcjCatalogItemCfg(const CRcjCatalogItemCfg&) = delete;
    CRcjCatalogItemCfg& operator=(const CRcjCatalogItemCfg&) = delete;
    ~CRcjCatalogItemCfg() override;

    void Load(loom::access::IXmdxElementReader* element) override;
    // Load, gathering what the classification cannot use for `reports`
    // (null: nothing is gathered).
    void Load(loom::access::IXmdxElementReader* element, ClassificationReports* reports);
    int GetChildCount() override { return static_cast<int>(childCount_); }
    IRcjCatalogItemCfg* GetChild(int index) override;
    CString GetClassifyID() override { return Text(kClassifyId); }
    CString GetName() override { return Text(kName); }
    CString GetSummaryName() override;
    CString GetUnit() override { return Text(kUnit); }
    double GetPrice() override;
    CString GetConvertUnit() override { return Text(kConvertUnit); }
    double GetConvertFactor() override;
    bool FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                           const CString& unit) override;
    bool FindItemByClassifyID(IRcjCatalogItemCfg** item, const CString& classifyId) override;

    // Whether an item below this one, in the tree it belongs to, has that ID.
    bool HoldsClassifyId(const CString& classifyId) const;
    // The tree that this item's Load built; null before.
    const CRcjCatalogTree* OwnTree() const { return ownsTree_ ? tree_ : nullptr; }

private:
    friend class CRcjCatalogTree;

    CString Text(Attr attribute) const;
    // Back to an item of no tree, destroying the tree it owns.
    void ReleaseTree();

    // The tree the item belongs to (null: none); owned when this item's Load
    // built it, and then its items point to it. A flag instead of a second
    // pointer keeps the items, a million in a large catalog, small.
    const CRcjCatalogTree* tree_ = nullptr;
    bool ownsTree_ = false;
    std::uint32_t record_ = 0;      // the offset of its element in the document
    std::uint32_t number_ = 0;      // its pre-order number
    std::uint32_t last_ = 0;        // the last number of its subtree
    std::uint32_t firstChild_ = 0;  // where its children's numbers start in the tree's links
    std::uint32_t childCount_ = 0;
};
