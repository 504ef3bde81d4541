#include "classification/CRCJCategoryConfig.h"

#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include "classification/TextHash.h"
#include "loading/GbkNames.h"

using loom::access::CXmdxElementView;
namespace names = kasys::loading;

namespace {

constexpr std::size_t kFirstSlots = 16;

std::uint32_t CodeHash(std::u16string_view code) {
    using namespace kasys::classification;
    return FoldHash(HashUnits(kTextHashSeed, code));
}

// The first attribute of each of the two names an entry reads; absent ones
// have no units.
struct EntryAttrs {
    CXmdxElementView::RawAttr code{};
    CXmdxElementView::RawAttr classifyId{};
    bool hasCode = false;
    bool hasClassifyId = false;

    void Take(const CXmdxElementView::RawAttr& attr) {
        if (!hasCode && attr.name == names::kCodeAttr) {
            code = attr;
            hasCode = true;
        } else if (!hasClassifyId && attr.name == names::kClassifyIdAttr) {
            classifyId = attr;
            hasClassifyId = true;
        }
    }
};

}  // namespace

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr, nullptr);
}

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element,
                              ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    loom::access::CXmdxElmReader reader(element);
    // A stored record is read in place, without a reader per entry; any
    // other reader through its own operations.
    const CXmdxElementView* view = reader.Get() ? reader.Get()->GetView() : nullptr;
    if (view)
        LoadStored(*view, reports, catalog);
    else
        LoadThroughReaders(reader, reports, catalog);
}

void CRCJCategoryConfig::LoadStored(const CXmdxElementView& category,
                                    ClassificationReports* reports,
                                    const CRCJCatalogConfig* catalog) {
    const std::uint32_t count = category.ChildCount();
    Reserve(count);
    // A code's place is any of many, mostly not in the cache: the places of
    // the next few codes are fetched while the codes before them are entered,
    // in their order, instead of waiting for each place in turn.
    constexpr std::uint32_t kAhead = 16;
    std::uint32_t hashes[kAhead];
    for (std::uint32_t position = 0; position < count + kAhead; ++position) {
        if (position >= kAhead)
            Enter(position - kAhead, hashes[position % kAhead], reports, catalog);
        if (position >= count)
            continue;
        EntryAttrs attrs;
        category.Child(position).ForEachRawAttr(
            [&attrs](const CXmdxElementView::RawAttr& attr) { attrs.Take(attr); });
        CRCJCategoryItemCfg& item = entries_.Add(texts_);
        item.Set(texts_.Store(attrs.code), texts_.Store(attrs.classifyId));
        hashes[position % kAhead] = CodeHash(item.Code());
        __builtin_prefetch(&slots_[hashes[position % kAhead] & (slots_.size() - 1)]);
    }
}

void CRCJCategoryConfig::LoadThroughReaders(loom::access::CXmdxElmReader& category,
                                            ClassificationReports* reports,
                                            const CRCJCatalogConfig* catalog) {
    loom::access::CXmdxElmFind children(category);
    for (std::uint32_t position = 0; children.FindNext(); ++position) {
        CRCJCategoryItemCfg& item = entries_.Add(texts_);
        item.Load(children->Detach());
        Enter(position, CodeHash(item.Code()), reports, catalog);
    }
}

void CRCJCategoryConfig::Enter(std::uint32_t number, std::uint32_t hash,
                               ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    const CRCJCategoryItemCfg* earlier = Put(number, hash);
    if (!reports)
        return;
    const CRCJCategoryItemCfg& item = entries_.At(number);
    const CString replaced = earlier ? CString(earlier->ClassifyId()) : CString();
    reports->CategoryEntry(number, CString(item.Code()), CString(item.ClassifyId()),
                           earlier ? &replaced : nullptr, *catalog);
}

const CRCJCategoryItemCfg* CRCJCategoryConfig::Put(std::uint32_t number, std::uint32_t hash) {
    Reserve(std::size_t{count_} + 1);
    Slot& slot = slots_[PlaceOf(entries_.At(number).Code(), hash)];
    const CRCJCategoryItemCfg* earlier = slot.entry ? &entries_.At(slot.entry - 1) : nullptr;
    if (!earlier)
        ++count_;
    slot = {hash, number + 1};
    return earlier;
}

std::size_t CRCJCategoryConfig::PlaceOf(std::u16string_view code, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t place = hash & mask;
    while (slots_[place].entry != 0 &&
           (slots_[place].hash != hash || entries_.At(slots_[place].entry - 1).Code() != code))
        place = (place + 1) & mask;
    return place;
}

void CRCJCategoryConfig::Reserve(std::size_t codes) {
    if (2 * codes <= slots_.size())
        return;
    std::size_t size = slots_.empty() ? kFirstSlots : 2 * slots_.size();
    while (size < 2 * codes)
        size *= 2;
    std::vector<Slot> old(size, Slot{0, 0});
    old.swap(slots_);
    // The codes held are distinct: each goes to the first free place of its hash.
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0)
            continue;
        std::size_t place = slot.hash & mask;
        while (slots_[place].entry != 0)
            place = (place + 1) & mask;
        slots_[place] = slot;
    }
}

bool CRCJCategoryConfig::FindByCode(const CString& code, IRCJCategoryItemCfg** item) {
    if (slots_.empty())
        return false;
    const Slot& slot = slots_[PlaceOf(code.view(), CodeHash(code.view()))];
    if (slot.entry == 0)
        return false;
    *item = &entries_.At(slot.entry - 1);
    return true;
}
