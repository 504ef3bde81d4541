#include "classification/CRcjCatalogItemCfg.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <utility>

#include "classification/CRcjCatalogIndex.h"
#include "classification/GbkNames.h"

using loom::access::CXmdxElmFind;
using loom::access::CXmdxElmReader;
namespace names = kasys::classification;

CRcjCatalogItemCfg::~CRcjCatalogItemCfg() {
    // Children are taken apart level by level instead of through their own
    // destructors' recursion.
    std::vector<CRcjCatalogItemCfg*> pending = std::move(children_);
    while (!pending.empty()) {
        CRcjCatalogItemCfg* item = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), item->children_.begin(), item->children_.end());
        item->children_.clear();
        delete item;
    }
}

void CRcjCatalogItemCfg::Load(loom::access::IXmdxElementReader* element) {
    CXmdxElmReader reader(element);
    ReadAttributes(reader);
    BuildDescendants(std::move(reader));
    ownIndex_ = std::make_unique<CRcjCatalogIndex>(*this);
}

void CRcjCatalogItemCfg::ReadAttributes(const CXmdxElmReader& element) {
    const CString none;
    classifyId_ = element.GetTextAttr(names::kClassifyIdAttr, none);
    name_ = element.GetTextAttr(names::kNameAttr, none);
    summaryName_ = element.GetTextAttr(names::kSummaryNameAttr, none);
    if (summaryName_.IsEmpty())
        summaryName_ = name_;
    unit_ = element.GetTextAttr(names::kUnitAttr, none);
    price_ = CKaToolkit::StringToDouble(element.GetTextAttr(names::kPriceAttr, none));
    convertUnit_ = element.GetTextAttr(names::kConvertUnitAttr, none);
    convertFactor_ =
        CKaToolkit::StringToDouble(element.GetTextAttr(names::kConvertFactorAttr, none));
}

void CRcjCatalogItemCfg::BuildDescendants(CXmdxElmReader element) {
    // Every child element, whatever its name, is an item; the open elements
    // of the walk are kept on the heap.
    struct Level {
        Level(CXmdxElmReader reader, CRcjCatalogItemCfg& item)
            : reader(std::move(reader)), children(this->reader), item(item) {}
        CXmdxElmReader reader;
        CXmdxElmFind children;
        CRcjCatalogItemCfg& item;
    };
    std::vector<std::unique_ptr<Level>> open;
    open.push_back(std::make_unique<Level>(std::move(element), *this));
    while (!open.empty()) {
        Level& top = *open.back();
        if (!top.children.FindNext()) {
            open.pop_back();
            continue;
        }
        CXmdxElmReader child(top.children->Detach());
        CRcjCatalogItemCfg& item = top.item.AddChild();
        item.ReadAttributes(child);
        if (child.GetChildCount() > 0)
            open.push_back(std::make_unique<Level>(std::move(child), item));
    }
}

CRcjCatalogItemCfg& CRcjCatalogItemCfg::AddChild() {
    auto child = std::make_unique<CRcjCatalogItemCfg>();
    children_.push_back(child.get());
    return *child.release();
}

IRcjCatalogItemCfg* CRcjCatalogItemCfg::GetChild(int index) {
    return children_[static_cast<std::size_t>(index)];
}

void CRcjCatalogItemCfg::SetIndexPosition(const CRcjCatalogIndex* index, std::uint32_t first,
                                          std::uint32_t last) {
    index_ = index;
    first_ = first;
    last_ = last;
}

bool CRcjCatalogItemCfg::FindItemBySummary(IRcjCatalogItemCfg** item, const CString& summaryName,
                                           const CString& unit) {
    if (!index_)
        return false;
    CRcjCatalogItemCfg* found = index_->FindBySummary(first_, last_, summaryName, unit);
    if (!found)
        return false;
    *item = found;
    return true;
}

bool CRcjCatalogItemCfg::FindItemByClassifyID(IRcjCatalogItemCfg** item,
                                              const CString& classifyId) {
    if (!index_)
        return false;
    CRcjCatalogItemCfg* found = index_->FindByClassifyId(first_, last_, classifyId);
    if (!found)
        return false;
    *item = found;
    return true;
}
