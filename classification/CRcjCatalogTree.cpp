#include "classification/CRcjCatalogTree.h"

#include <dezevuzuzid/CKaToolkit.h>

#include <algorithm>
#include <string>
#include <utility>

#include "classification/CatalogAttrNames.h"
#include "classification/CatalogNumber.h"
#include "classification/ClassificationReports.h"

using loom::access::CXmdxElementView;
using Attr = CRcjCatalogItemCfg::Attr;

namespace {

// The first attribute of each name an item reads, as stored; absent ones
// have no units.
class ItemAttrs {
public:
    ItemAttrs(const CXmdxElementView& element, CatalogAttrNames& names) {
        element.ForEachRawAttr(
            [this, &names](const CXmdxElementView::RawAttr& raw) { Take(raw, names); });
    }
    // The attributes of the element at `record` of `document` among `wanted`
    // (a bit for each Attr), read until each has been found; the others are
    // absent.
    ItemAttrs(const kasys::classification::StoredDocument& document, std::uint32_t record,
              CatalogAttrNames& names, unsigned wanted)
        : present_(~wanted & kAll) {  // those not wanted count as found: Take skips them
        document.ForEachRawAttr(record, [this, &names](const CXmdxElementView::RawAttr& raw) {
            Take(raw, names);
            return present_ != kAll;
        });
        present_ &= wanted;
    }

    const CXmdxElementView::RawAttr& operator[](Attr attribute) const {
        static constexpr CXmdxElementView::RawAttr kAbsent{{}, nullptr, 0, false};
        return Has(attribute) ? found_[attribute] : kAbsent;
    }
    bool Has(Attr attribute) const { return (present_ & 1u << attribute) != 0; }

private:
    static constexpr unsigned kAll = (1u << CatalogAttrNames::kCount) - 1;

    void Take(const CXmdxElementView::RawAttr& raw, CatalogAttrNames& names) {
        const int attribute = names.AttrOf(raw, last_);
        if (attribute == CatalogAttrNames::kNone || Has(static_cast<Attr>(attribute)))
            return;
        present_ |= 1u << attribute;
        // Field by field, as the view wrote them: a copy of the whole would
        // read them back in wider pieces, which stalls.
        CXmdxElementView::RawAttr& kept = found_[attribute];
        kept.name = raw.name;
        kept.value = raw.value;
        kept.units = raw.units;
        kept.wide = raw.wide;
        kept.nameNumber = raw.nameNumber;
        last_ = attribute;
    }

    CXmdxElementView::RawAttr found_[CatalogAttrNames::kCount];  // where present
    unsigned present_ = 0;
    int last_ = CatalogAttrNames::kNone;
};

CString TextOf(const CXmdxElementView::RawAttr& raw) {
    CString text;
    CXmdxElementView::Decode(raw, text);
    return text;
}

// What a loaded item returns for a numeric attribute it lacks: the toolkit's result for an empty
// text, computed on the first call and kept.
double EmptyTextNumber() {
    static const double number = CKaToolkit::StringToDouble(CString());
    return number;
}

double NumberOf(const ItemAttrs& attrs, Attr attribute) {
    return attrs.Has(attribute) ? kasys::classification::CatalogNumber(attrs[attribute])
                                : EmptyTextNumber();
}

}  // namespace

CRcjCatalogTree::CRcjCatalogTree(CRcjCatalogItemCfg& owner,
                                 kasys::classification::StoredDocument document,
                                 ClassificationReports* reports)
    : document_(std::move(document)),
      owner_(owner),
      index_([this](CRcjCatalogIndex::Key key, CRcjCatalogIndex::Hashes& hashes) {
          HashKeys(key, hashes);
      }) {
    Build(document_.Element(), reports);
}

void CRcjCatalogTree::Build(const CXmdxElementView& element, ClassificationReports* reports) {
    // Every child element, whatever its name, is an item. Items are numbered
    // as they are made, in pre-order. The walk keeps on the heap only the
    // elements whose children are still to be made (an element leaves as its
    // last child is made) and, apart, the numbers of the items whose subtree
    // is still open, four bytes a level: a chain as deep as the catalog is
    // large costs no more an item than a bushy tree. An item learns the last
    // number of its subtree when an item outside it is made, or at the end.
    struct Level {
        CXmdxElementView element;
        std::uint32_t number;
        std::uint32_t next;
    };
    CatalogAttrNames names;
    Place(owner_, element, 0, names, reports);
    std::vector<Level> open;
    std::vector<std::uint32_t> unfinished;  // outermost first
    if (owner_.childCount_ > 0) {
        open.push_back({element, 0, 0});
        unfinished.push_back(0);
    }
    while (!open.empty()) {
        Level& top = open.back();
        const std::uint32_t parentNumber = top.number;
        const std::uint32_t index = top.next++;
        const CXmdxElementView child = top.element.Child(index);
        CRcjCatalogItemCfg& parent = Item(parentNumber);
        if (top.next == parent.childCount_)
            open.pop_back();
        for (; unfinished.back() != parentNumber; unfinished.pop_back())
            Item(unfinished.back()).last_ = items_.Count();
        const std::uint32_t number = items_.Count() + 1;
        links_[parent.firstChild_ + index] = number;
        CRcjCatalogItemCfg& item = items_.Add();
        Place(item, child, number, names, reports);
        if (item.childCount_ > 0) {
            open.push_back({child, number, 0});
            unfinished.push_back(number);
        }
    }
    for (const std::uint32_t number : unfinished)
        Item(number).last_ = items_.Count();
}

void CRcjCatalogTree::Place(CRcjCatalogItemCfg& item, const CXmdxElementView& element,
                            std::uint32_t number, CatalogAttrNames& names,
                            ClassificationReports* reports) {
    item.tree_ = this;
    item.record_ = static_cast<std::uint32_t>(element.Offset());
    item.number_ = number;
    item.last_ = number;
    item.firstChild_ = static_cast<std::uint32_t>(links_.size());
    item.childCount_ = element.ChildCount();
    links_.resize(links_.size() + item.childCount_);
    if (!reports)
        return;
    const ItemAttrs attrs(element, names);
    for (const Attr number : {Attr::kPrice, Attr::kConvertFactor}) {
        if (attrs.Has(number))
            reports->Number(item.record_, TextOf(attrs[number]),
                            kasys::classification::CatalogNumber(attrs[number]));
    }
}

void CRcjCatalogTree::HashKeys(CRcjCatalogIndex::Key key, CRcjCatalogIndex::Hashes& hashes) const {
    const std::uint32_t count = items_.Count() + 1;
    hashes.reserve(count);
    CatalogAttrNames names;
    const unsigned wanted = key == CRcjCatalogIndex::Key::kClassifyId
                                ? 1u << Attr::kClassifyId
                                : 1u << Attr::kSummaryName | 1u << Attr::kName | 1u << Attr::kUnit;
    for (std::uint32_t number = 0; number < count; ++number) {
        const ItemAttrs attrs(document_, Item(number).record_, names, wanted);
        if (key == CRcjCatalogIndex::Key::kClassifyId) {
            hashes.push_back(CRcjCatalogIndex::ClassifyIdHash(attrs[Attr::kClassifyId]));
            continue;
        }
        const auto& summary =
            attrs[Attr::kSummaryName].units > 0 ? attrs[Attr::kSummaryName] : attrs[Attr::kName];
        hashes.push_back(CRcjCatalogIndex::SummaryHash(summary, attrs[Attr::kUnit]));
    }
}

// The stored items start at number 1, so number 1 is At(0).
CRcjCatalogItemCfg& CRcjCatalogTree::Item(std::uint32_t number) const {
    return number == 0 ? owner_ : items_.At(number - 1);
}

CString CRcjCatalogTree::Text(const CRcjCatalogItemCfg& item, Attr attribute) const {
    return document_.Text(item.record_, CatalogAttrNames::NameOf(attribute));
}

double CRcjCatalogTree::Number(const CRcjCatalogItemCfg& item, Attr attribute) const {
    CXmdxElementView::RawAttr raw;
    if (!document_.FindAttr(item.record_, CatalogAttrNames::NameOf(attribute), raw))
        return EmptyTextNumber();
    return kasys::classification::CatalogNumber(raw);
}

CString CRcjCatalogTree::SummaryName(const CRcjCatalogItemCfg& item) const {
    CString summary = Text(item, Attr::kSummaryName);
    return summary.IsEmpty() ? Text(item, Attr::kName) : summary;
}

CRcjCatalogTree::ItemValues CRcjCatalogTree::Values(std::uint32_t number,
                                                    CatalogAttrNames& names) const {
    const ItemAttrs attrs(document_.Reopen(Item(number).record_), names);
    ItemValues values{TextOf(attrs[Attr::kClassifyId]),     TextOf(attrs[Attr::kName]),
                      TextOf(attrs[Attr::kSummaryName]),    TextOf(attrs[Attr::kUnit]),
                      NumberOf(attrs, Attr::kPrice),        TextOf(attrs[Attr::kConvertUnit]),
                      NumberOf(attrs, Attr::kConvertFactor)};
    if (values.summaryName.IsEmpty())
        values.summaryName = values.name;
    return values;
}

// Does not check `index`; GetChild compares it with childCount_ first.
CRcjCatalogItemCfg* CRcjCatalogTree::Child(const CRcjCatalogItemCfg& item,
                                           std::uint32_t index) const {
    return &Item(links_[item.firstChild_ + index]);
}

CRcjCatalogItemCfg* CRcjCatalogTree::FindByClassifyId(std::uint32_t after, std::uint32_t last,
                                                      const CString& classifyId) const {
    const std::uint32_t found = index_.FindByClassifyId(
        after, last, CRcjCatalogIndex::ClassifyIdHash(classifyId.view()),
        [&](std::uint32_t number) { return ClassifyIdOf(number) == classifyId; });
    return found == CRcjCatalogIndex::kNone ? nullptr : &Item(found);
}

CRcjCatalogItemCfg* CRcjCatalogTree::FindBySummary(std::uint32_t after, std::uint32_t last,
                                                   const CString& summaryName,
                                                   const CString& unit) const {
    // The name and unit are hashed in the order Place used, and a candidate counts only if both
    // decoded texts are equal.
    const std::uint32_t found = index_.FindBySummary(
        after, last, CRcjCatalogIndex::SummaryHash(summaryName.view(), unit.view()),
        [&](std::uint32_t number) {
            const CRcjCatalogItemCfg& item = Item(number);
            return SummaryName(item) == summaryName && Text(item, Attr::kUnit) == unit;
        });
    return found == CRcjCatalogIndex::kNone ? nullptr : &Item(found);
}

CString CRcjCatalogTree::ClassifyIdOf(std::uint32_t number) const {
    return Text(Item(number), Attr::kClassifyId);
}

std::uint32_t CRcjCatalogTree::RecordOf(std::uint32_t number) const {
    return Item(number).record_;
}

void CRcjCatalogTree::ForEachRepeatedClassifyId(
    kasys::loading::FunctionRef<void(std::uint32_t number, std::uint32_t first)> visit) const {
    // Equal IDs have equal hashes: within a run of one hash, numbers ascend,
    // and the first item of each distinct ID in the run is its first in pre-order.
    std::vector<std::pair<std::uint32_t, CString>> firsts;
    index_.ForEachClassifyIdRun([&](const std::uint32_t* begin, const std::uint32_t* end) {
        if (end - begin < 2)
            return;  // a hash of one item repeats nothing
        firsts.clear();
        for (const std::uint32_t* entry = begin; entry != end; ++entry) {
            const std::uint32_t number = *entry;
            if (number == 0)
                continue;  // the root is no item of the catalog
            CString id = ClassifyIdOf(number);
            if (id.IsEmpty())
                continue;  // an empty ID finds nothing
            const auto first = std::find_if(firsts.begin(), firsts.end(),
                                            [&](const auto& seen) { return seen.second == id; });
            if (first == firsts.end())
                firsts.emplace_back(number, std::move(id));
            else
                visit(number, first->first);
        }
    });
}
