#pragma once

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/CRcjCatalogIndex.h"
#include "classification/CRcjCatalogItemCfg.h"
#include "classification/StoredDocument.h"
#include "common/BlockStore.h"
#include "loading/FunctionRef.h"

class CatalogAttrNames;
class ClassificationReports;

// A loaded catalog tree: a share of the document's bytes, the items below the
// loaded one (numbered in pre-order, the loaded item 0), the numbers of each
// item's children and the index of the two searches. The items' texts stay in
// the document and are decoded on each call.
class CRcjCatalogTree {
public:
    // Builds the tree of `owner` from the element `document` was made from,
    // gathering for `reports` when not null. Throws loom::Exception on a
    // damaged record.
    CRcjCatalogTree(CRcjCatalogItemCfg& owner, kasys::classification::StoredDocument document,
                    ClassificationReports* reports);
    CRcjCatalogTree(const CRcjCatalogTree&) = delete;
    CRcjCatalogTree& operator=(const CRcjCatalogTree&) = delete;

    // The text of the item's first attribute of that kind; empty when absent.
    CString Text(const CRcjCatalogItemCfg& item, CRcjCatalogItemCfg::Attr attribute) const;
    // The number of the item's price or conversion factor attribute, that of
    // the empty text when absent.
    double Number(const CRcjCatalogItemCfg& item, CRcjCatalogItemCfg::Attr attribute) const;
    // The item's summary name: its own, or its name when that is empty.
    CString SummaryName(const CRcjCatalogItemCfg& item) const;
    CRcjCatalogItemCfg* Child(const CRcjCatalogItemCfg& item, std::uint32_t index) const;

    // What a client reads of an item, as its getters answer.
    struct ItemValues {
        CString classifyId;
        CString name;
        CString summaryName;
        CString unit;
        double price;
        CString convertUnit;
        double convertFactor;
    };
    // The values of item `number`, from one pass over its attributes; `names`
    // serves every call of one walk.
    ItemValues Values(std::uint32_t number, CatalogAttrNames& names) const;

    // The first item numbered in (after, last] with that ID, or null.
    CRcjCatalogItemCfg* FindByClassifyId(std::uint32_t after, std::uint32_t last,
                                         const CString& classifyId) const;
    // The first item numbered in (after, last] with that summary name and unit, or null.
    CRcjCatalogItemCfg* FindBySummary(std::uint32_t after, std::uint32_t last,
                                      const CString& summaryName, const CString& unit) const;

    CString ClassifyIdOf(std::uint32_t number) const;
    // The offset of item `number`'s element in its document.
    std::uint32_t RecordOf(std::uint32_t number) const;
    // Calls visit(number, first) for every item after the first (the root)
    // whose classification ID is not empty and was held by an item before
    // it: `first` is the first in pre-order with that ID, the one searches find.
    void ForEachRepeatedClassifyId(
        kasys::loading::FunctionRef<void(std::uint32_t number, std::uint32_t first)> visit) const;

private:
    CRcjCatalogItemCfg& Item(std::uint32_t number) const;
    // Makes `item` item `number` of the tree, standing for `element`;
    // `names` finds its attributes. The keys' hashes are made on the first
    // search that needs them (HashKeys).
    void Place(CRcjCatalogItemCfg& item, const loom::access::CXmdxElementView& element,
               std::uint32_t number, CatalogAttrNames& names, ClassificationReports* reports);
    void Build(const loom::access::CXmdxElementView& element, ClassificationReports* reports);
    // The hashes of that key of every item, read from their elements.
    void HashKeys(CRcjCatalogIndex::Key key, CRcjCatalogIndex::Hashes& hashes) const;

    kasys::classification::StoredDocument document_;
    CRcjCatalogItemCfg& owner_;
    kasys::common::BlockStore<CRcjCatalogItemCfg> items_;  // items 1, 2, …
    std::vector<std::uint32_t> links_;                     // the children's numbers, item by item
    CRcjCatalogIndex index_;
};
