#include "classification/CRCJCategoryConfig.h"

#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>

#include "classification/StoredElement.h"
#include "classification/TextHash.h"
#include "loading/GbkNames.h"

using loom::access::CXmdxElementView;
namespace names = kasys::loading;

namespace {

constexpr std::size_t kFirstSlots = 16;

// Room for `codes` codes keeps at most seven places in ten in use.
bool HasRoom(std::size_t slots, std::size_t codes) {
    return 10 * codes <= 7 * slots;
}

std::uint32_t CodeHash(std::u16string_view code) {
    using namespace kasys::classification;
    return FoldHash(HashUnits(kTextHashSeed, code));
}

}  // namespace

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr, nullptr);
}

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element,
                              ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    // Every element is read in place, in its document or in a copy.
    const loom::access::CXmdxElmReader reader =
        kasys::classification::StoredElement(loom::access::CXmdxElmReader(element));
    const std::uint32_t document = documents_.Add(kasys::classification::StoredDocument(reader));
    const CXmdxElementView category = documents_[document].Element();
    LoadChildren(category, document, reports, catalog);
}

void CRCJCategoryConfig::LoadChildren(const CXmdxElementView& category, std::uint32_t document,
                                      ClassificationReports* reports,
                                      const CRCJCatalogConfig* catalog) {
    const std::uint32_t count = category.ChildCount();
    Reserve(count);
    // A code's place is any of many, mostly not in the cache: the places of
    // the next few codes are fetched while the codes before them are entered,
    // in their order, instead of waiting for each place in turn.
    constexpr std::uint32_t kAhead = 16;
    struct Pending {
        std::uint32_t hash = 0;
        CString code;
    };
    Pending pending[kAhead];
    for (std::uint32_t position = 0; position < count + kAhead; ++position) {
        Pending& next = pending[position % kAhead];
        if (position >= kAhead)
            Enter(position - kAhead, next.hash, next.code, reports, catalog);
        if (position >= count)
            continue;
        const CXmdxElementView child = category.Child(position);
        CXmdxElementView::RawAttr code;
        next.code = CString();
        if (child.FindAttr(names::kCodeAttr, code))
            CXmdxElementView::Decode(code, next.code);
        next.hash = CodeHash(next.code.view());
        __builtin_prefetch(&slots_[FirstPlace(next.hash)]);
        entries_.Add(documents_, document, static_cast<std::uint32_t>(child.Offset()));
    }
}

void CRCJCategoryConfig::Enter(std::uint32_t number, std::uint32_t hash, const CString& code,
                               ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    CRCJCategoryItemCfg* earlier = Put(number, hash, code);
    if (!reports)
        return;
    const CString replaced = earlier ? earlier->GetClassifyID() : CString();
    CRCJCategoryItemCfg& entry = entries_.At(number);
    reports->CategoryEntry(entry.Record(), code, entry.GetClassifyID(),
                           earlier ? &replaced : nullptr, *catalog);
}

CRCJCategoryItemCfg* CRCJCategoryConfig::Put(std::uint32_t number, std::uint32_t hash,
                                             const CString& code) {
    Reserve(std::size_t{count_} + 1);
    Slot& slot = slots_[PlaceOf(code, hash)];
    CRCJCategoryItemCfg* earlier = slot.entry ? &entries_.At(slot.entry - 1) : nullptr;
    if (!earlier)
        ++count_;
    slot = {hash, number + 1};
    return earlier;
}

std::size_t CRCJCategoryConfig::PlaceOf(const CString& code, std::uint32_t hash) const {
    std::size_t place = FirstPlace(hash);
    while (slots_[place].entry != 0 &&
           (slots_[place].hash != hash || entries_.At(slots_[place].entry - 1).GetCode() != code))
        place = NextPlace(place);
    return place;
}

void CRCJCategoryConfig::Reserve(std::size_t codes) {
    if (HasRoom(slots_.size(), codes))
        return;
    std::size_t size = slots_.empty() ? kFirstSlots : 2 * slots_.size();
    if (!HasRoom(size, codes))
        size = (10 * codes + 6) / 7;
    std::vector<Slot> old(size, Slot{0, 0});
    old.swap(slots_);
    // The codes held are distinct: each goes to the first free place of its hash.
    for (const Slot& slot : old) {
        if (slot.entry == 0)
            continue;
        std::size_t place = FirstPlace(slot.hash);
        while (slots_[place].entry != 0)
            place = NextPlace(place);
        slots_[place] = slot;
    }
}

bool CRCJCategoryConfig::FindByCode(const CString& code, IRCJCategoryItemCfg** item) {
    if (slots_.empty())
        return false;
    const Slot& slot = slots_[PlaceOf(code, CodeHash(code.view()))];
    if (slot.entry == 0)
        return false;
    *item = &entries_.At(slot.entry - 1);
    return true;
}
