#include "classification/CRcjCatalogItemCfg.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "classification/CRcjCatalogIndex.h"
#include "classification/CatalogNumber.h"
#include "classification/ClassificationReports.h"
#include "loading/GbkNames.h"

using loom::access::CXmdxElementView;
using loom::access::CXmdxElmReader;
namespace names = kasys::loading;

namespace {

// The attributes an item reads, by their place in kAttrNames.
enum Attr { kClassifyId, kName, kSummaryName, kUnit, kPrice, kConvertUnit, kConvertFactor };

// A name of at most eight bytes as one number, for comparing names at once.
struct PackedName {
    static constexpr std::size_t kMostBytes = sizeof(std::uint64_t);

    std::size_t length = 0;
    std::uint64_t bytes = 0;

    static PackedName Of(std::string_view name) {
        PackedName packed;
        packed.length = name.size();
        if (name.size() > kMostBytes)
            return packed;  // longer than every name read (checked below), matches none
        // Copies of a fixed size, so that each is one load.
        switch (name.size()) {
            case 8:
                std::memcpy(&packed.bytes, name.data(), 8);
                break;
            case 7:
                std::memcpy(&packed.bytes, name.data(), 7);
                break;
            case 6:
                std::memcpy(&packed.bytes, name.data(), 6);
                break;
            case 5:
                std::memcpy(&packed.bytes, name.data(), 5);
                break;
            case 4:
                std::memcpy(&packed.bytes, name.data(), 4);
                break;
            case 3:
                std::memcpy(&packed.bytes, name.data(), 3);
                break;
            case 2:
                std::memcpy(&packed.bytes, name.data(), 2);
                break;
            case 1:
                std::memcpy(&packed.bytes, name.data(), 1);
                break;
            default:
                break;
        }
        return packed;
    }
    bool operator==(const PackedName&) const = default;
};

constexpr bool Packs(std::string_view name) {
    return !name.empty() && name.size() <= PackedName::kMostBytes;
}
static_assert(Packs(names::kClassifyIdAttr) && Packs(names::kNameAttr) &&
                  Packs(names::kSummaryNameAttr) && Packs(names::kUnitAttr) &&
                  Packs(names::kPriceAttr) && Packs(names::kConvertUnitAttr) &&
                  Packs(names::kConvertFactorAttr),
              "every attribute name an item reads compares as one packed number");

const PackedName kAttrNames[] = {
    PackedName::Of(names::kClassifyIdAttr),    PackedName::Of(names::kNameAttr),
    PackedName::Of(names::kSummaryNameAttr),   PackedName::Of(names::kUnitAttr),
    PackedName::Of(names::kPriceAttr),         PackedName::Of(names::kConvertUnitAttr),
    PackedName::Of(names::kConvertFactorAttr),
};

// The attributes of an element read so far.
struct AttrsSeen {
    unsigned present = 0;  // one bit per attribute
    int last = -1;
};

// The attribute of that GBK name when an item reads it and has not seen it
// yet (the first attribute of a name counts), marked as seen; -1 otherwise.
// Files usually keep the order of kAttrNames, so the search starts after the
// attribute seen last.
int TakeFirst(std::string_view name, AttrsSeen& seen) {
    const PackedName packed = PackedName::Of(name);
    constexpr int kCount = static_cast<int>(std::size(kAttrNames));
    int attr = seen.last;
    for (int step = 0; step < kCount; ++step) {
        attr = attr + 1 == kCount ? 0 : attr + 1;
        if (!(kAttrNames[attr] == packed))
            continue;
        if ((seen.present & 1u << attr) != 0)
            return -1;
        seen.present |= 1u << attr;
        seen.last = attr;
        return attr;
    }
    return -1;
}

double EmptyTextNumber() {
    static const double number = CKaToolkit::StringToDouble(CString());
    return number;
}

std::uint32_t ChildCountOf(const CXmdxElementView& element) {
    return element.ChildCount();
}

// A reader that reports a negative count has no children.
std::uint32_t ChildCountOf(const CXmdxElmReader& element) {
    return static_cast<std::uint32_t>(std::max(element.GetChildCount(), 0));
}

CXmdxElementView OpenChildOf(const CXmdxElementView& element, std::uint32_t index) {
    return element.Child(index);
}

CXmdxElmReader OpenChildOf(const CXmdxElmReader& element, std::uint32_t index) {
    return CXmdxElmReader(element.Get()->OpenChild(static_cast<int>(index)));
}

}  // namespace

void CRcjCatalogItemCfg::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr);
}

void CRcjCatalogItemCfg::Load(loom::access::IXmdxElementReader* element,
                              ClassificationReports* reports) {
    CXmdxElmReader reader(element);
    Clear();
    try {
        Build(reader, reports);
    } catch (...) {
        Clear();  // a load that fails leaves the item as constructed
        throw;
    }
}

void CRcjCatalogItemCfg::Clear() {
    children_.clear();
    classifyId_ = CString();
    name_ = CString();
    summaryName_ = CString();
    unit_ = CString();
    price_ = 0;
    convertUnit_ = CString();
    convertFactor_ = 1.0;
    index_ = nullptr;
    first_ = 0;
    last_ = 0;
    ownIndex_.reset();
    ownItems_.reset();
}

void CRcjCatalogItemCfg::Build(CXmdxElmReader& reader, ClassificationReports* reports) {
    ownItems_ = std::make_unique<CRcjCatalogItemStore>();
    ownIndex_ = std::make_unique<CRcjCatalogIndex>();
    // A stored record is read in place, without a reader per element; any
    // other reader through its own operations.
    loom::access::IXmdxElementReader* element = reader.Get();
    if (const CXmdxElementView* view = element ? element->GetView() : nullptr) {
        ReadAttributes(*view, 0, reports);
        BuildDescendants(*view, reports);
    } else {
        ReadAttributes(reader);
        if (element)
            BuildDescendants(std::move(reader), nullptr);
        else
            SetIndexPosition(ownIndex_.get(), ownIndex_->Number(*this), 0);
    }
    ownIndex_->Complete();
}

CString* CRcjCatalogItemCfg::TextField(int attribute) {
    switch (attribute) {
        case kClassifyId:
            return &classifyId_;
        case kName:
            return &name_;
        case kSummaryName:
            return &summaryName_;
        case kUnit:
            return &unit_;
        case kConvertUnit:
            return &convertUnit_;
        default:
            return nullptr;
    }
}

double* CRcjCatalogItemCfg::NumberField(int attribute) {
    switch (attribute) {
        case kPrice:
            return &price_;
        case kConvertFactor:
            return &convertFactor_;
        default:
            return nullptr;
    }
}

void CRcjCatalogItemCfg::ReadAttributes(const CXmdxElementView& element, std::uint32_t number,
                                        ClassificationReports* reports) {
    AttrsSeen seen;
    element.ForEachRawAttr([&](const CXmdxElementView::RawAttr& raw) {
        const int attr = TakeFirst(raw.name, seen);
        if (attr < 0)
            return;
        if (double* value = NumberField(attr)) {
            *value = kasys::classification::CatalogNumber(raw.value, raw.units);
            if (reports) {
                CString text;
                CXmdxElementView::Decode(raw.value, raw.units, text);
                reports->Number(number, text);
            }
        } else {
            CXmdxElementView::Decode(raw.value, raw.units, *TextField(attr));
        }
    });
    CompleteAttributes(seen.present);
}

void CRcjCatalogItemCfg::ReadChildAttributes(const CXmdxElementView& element, std::uint32_t number,
                                             ClassificationReports* reports) {
    ReadAttributes(element, number, reports);
}

void CRcjCatalogItemCfg::ReadChildAttributes(const CXmdxElmReader& element, std::uint32_t,
                                             ClassificationReports*) {
    ReadAttributes(element);
}

void CRcjCatalogItemCfg::ReadAttributes(const CXmdxElmReader& element) {
    AttrsSeen seen;
    if (element.Get()) {
        element.Get()->ForEachAttr([this, &seen](std::string_view name, const CString& value) {
            const int attr = TakeFirst(name, seen);
            if (attr < 0)
                return;
            if (double* number = NumberField(attr))
                *number = CKaToolkit::StringToDouble(value);
            else
                *TextField(attr) = value;
        });
    }
    CompleteAttributes(seen.present);
}

void CRcjCatalogItemCfg::CompleteAttributes(AttrSet present) {
    // An absent attribute reads as the empty text, for the numbers too.
    if ((present & 1u << kPrice) == 0)
        price_ = EmptyTextNumber();
    if ((present & 1u << kConvertFactor) == 0)
        convertFactor_ = EmptyTextNumber();
    if (summaryName_.IsEmpty())
        summaryName_ = name_;
}

template <class Element>
void CRcjCatalogItemCfg::BuildDescendants(Element element, ClassificationReports* reports) {
    // Every child element, whatever its name, is an item; the open elements
    // of the walk are kept on the heap.
    // Items are numbered for the index as they are made, in pre-order, and
    // learn the last number of their subtree when it is complete.
    struct Level {
        Element element;
        CRcjCatalogItemCfg* item;
        std::uint32_t first;
        std::uint32_t next;
    };
    CRcjCatalogIndex& index = *ownIndex_;
    std::vector<Level> open;
    children_.reserve(ChildCountOf(element));
    open.push_back({std::move(element), this, index.Number(*this), 0});
    while (!open.empty()) {
        Level& top = open.back();
        if (top.next == ChildCountOf(top.element)) {
            top.item->SetIndexPosition(&index, top.first, index.LastNumber());
            open.pop_back();
            continue;
        }
        Element child = OpenChildOf(top.element, top.next++);
        CRcjCatalogItemCfg& item = ownItems_->Add();
        top.item->children_.push_back(&item);
        const std::uint32_t number = index.Number(item);
        item.ReadChildAttributes(child, number, reports);
        if (const std::uint32_t count = ChildCountOf(child); count > 0) {
            item.children_.reserve(count);
            open.push_back({std::move(child), &item, number, 0});
        } else {
            item.SetIndexPosition(&index, number, number);
        }
    }
}

bool CRcjCatalogItemCfg::HoldsClassifyId(const CString& classifyId) const {
    return index_ && index_->FindByClassifyId(first_, last_, classifyId);
}

IRcjCatalogItemCfg* CRcjCatalogItemCfg::GetChild(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size())
        return nullptr;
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
