#pragma once

#include <atl/CString.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "classification/CRcjCatalogIndex.h"
#include "classification/CRcjCatalogItemStore.h"
#include "service/IRCJStructConfig.h"

class ClassificationReports;
namespace loom::access {
class CXmdxElmReader;
class CXmdxElementView;
}  // namespace loom::access

// A classification item of the catalog. Load builds the item and its whole
// subtree from the element, with an explicit stack instead of recursion, and
// then indexes the subtree for the two searches. The items below the loaded
// one live in its item store and are destroyed with it, one after the other,
// so the depth of a catalog costs no machine stack.
class CRcjCatalogItemCfg : public IRcjCatalogItemCfg {
public:
    CRcjCatalogItemCfg() = default;
    CRcjCatalogItemCfg(const CRcjCatalogItemCfg&) = delete;
    CRcjCatalogItemCfg& operator=(const CRcjCatalogItemCfg&) = delete;
    ~CRcjCatalogItemCfg() override = default;

    void Load(loom::access::IXmdxElementReader* element) override;
    // Load, gathering what the classification cannot use for `reports`
    // (null: nothing is gathered).
    void Load(loom::access::IXmdxElementReader* element, ClassificationReports* reports);
    int GetChildCount() override { return static_cast<int>(children_.size()); }
    IRcjCatalogItemCfg* GetChild(int index) override;
    CString GetClassifyID() override { return classifyId_; }
    CString GetName() override { return name_; }
    CString GetSummaryName() override { return summaryName_; }
    CString GetUnit() override { return unit_; }
    double GetPrice() override { return price_; }
    CString GetConvertUnit() override { return convertUnit_; }
    double GetConvertFactor() override { return convertFactor_; }
    bool FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                           const CString& unit) override;
    bool FindItemByClassifyID(IRcjCatalogItemCfg** item, const CString& classifyId) override;

    // For the index: the stored texts without copies.
    const CString& ClassifyId() const { return classifyId_; }
    const CString& SummaryName() const { return summaryName_; }
    const CString& Unit() const { return unit_; }
    // Whether an item below this one, in the tree it belongs to, has that ID.
    bool HoldsClassifyId(const CString& classifyId) const;
    // The index of the tree that this item's Load built; null before.
    const CRcjCatalogIndex* OwnIndex() const { return ownIndex_.get(); }
    // Where the item stands in the index of the tree it belongs to: its own
    // pre-order number and the last number of its subtree.
    void SetIndexPosition(const CRcjCatalogIndex* index, std::uint32_t first, std::uint32_t last);

private:
    // Which attributes an element had, one bit per attribute read.
    using AttrSet = unsigned;

    // Back to the state of a new item.
    void Clear();
    void Build(loom::access::CXmdxElmReader& reader, ClassificationReports* reports);
    void ReadAttributes(const loom::access::CXmdxElementView& element, std::uint32_t number,
                        ClassificationReports* reports);
    void ReadAttributes(const loom::access::CXmdxElmReader& element);
    void CompleteAttributes(AttrSet present);
    CString* TextField(int attribute);
    double* NumberField(int attribute);
    template <class Element>
    void BuildDescendants(Element element, ClassificationReports* reports);
    void ReadChildAttributes(const loom::access::CXmdxElementView& element, std::uint32_t number,
                             ClassificationReports* reports);
    void ReadChildAttributes(const loom::access::CXmdxElmReader& element, std::uint32_t number,
                             ClassificationReports* reports);

    std::vector<CRcjCatalogItemCfg*>
        children_;  // in document order, in the store of the loaded item
    CString classifyId_;
    CString name_;
    CString summaryName_;
    CString unit_;
    double price_ = 0;
    CString convertUnit_;
    double convertFactor_ = 1.0;

    // The items below and the index of the tree built by this item's Load;
    // the other items of that tree point to the index.
    std::unique_ptr<CRcjCatalogItemStore> ownItems_;
    std::unique_ptr<CRcjCatalogIndex> ownIndex_;
    const CRcjCatalogIndex* index_ = nullptr;
    std::uint32_t first_ = 0;
    std::uint32_t last_ = 0;
};
