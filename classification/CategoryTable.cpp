#include "classification/CategoryTable.h"

#include <optional>

#include "classification/ClassificationReports.h"
#include "classification/TextHash.h"

namespace kasys::classification {

namespace {

constexpr std::size_t kFirstSlots = 16;

// Room for `codes` codes keeps at most seven places in ten in use.
bool HasRoom(std::size_t slots, std::size_t codes) {
    return 10 * codes <= 7 * slots;
}

}  // namespace

std::uint32_t CategoryTable::CodeHash(std::u16string_view code) {
    return FoldHash(HashUnits(kTextHashSeed, code));
}

std::uint32_t CategoryTable::CodeHash(const loom::access::CXmdxElementView::RawAttr& code) {
    return FoldHash(HashUnits(kTextHashSeed, code));
}

void CategoryTable::Enter(std::uint32_t document, const StoredEntry* stored, std::size_t count,
                          ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    Reserve(std::size_t{codes_} + count);
    // A code's place is any of many, mostly not in the cache: the place of
    // the code a few entries ahead is fetched while this one is entered.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(&slots_[FirstPlace(stored[i + kAhead].hash)]);
        const std::uint32_t number = entries_.Count();
        entries_.Add(documents_, document, stored[i].record);
        Put(number, stored[i].hash, reports, catalog);
    }
}

void CategoryTable::Put(std::uint32_t number, std::uint32_t hash, ClassificationReports* reports,
                        const CRCJCatalogConfig* catalog) {
    Reserve(std::size_t{codes_} + 1);
    CRCJCategoryItemCfg& entry = entries_.At(number);
    // The code is decoded only where an entry of the same hash is met.
    std::optional<CString> code;
    const auto codeOf = [&]() -> const CString& {
        if (!code)
            code = entry.GetCode();
        return *code;
    };
    Slot& slot = slots_[PlaceOf(
        hash, [&](CRCJCategoryItemCfg& held) { return held.GetCode() == codeOf(); })];
    CRCJCategoryItemCfg* earlier = slot.entry ? &entries_.At(slot.entry - 1) : nullptr;
    if (!earlier)
        ++codes_;
    slot = {hash, number + 1};
    if (!reports)
        return;
    const CString replaced = earlier ? earlier->GetClassifyID() : CString();
    reports->CategoryEntry(entry.Record(), codeOf(), entry.GetClassifyID(),
                           earlier ? &replaced : nullptr, *catalog);
}

std::size_t CategoryTable::PlaceOf(std::uint32_t hash, HoldsCode holds) const {
    std::size_t place = FirstPlace(hash);
    while (slots_[place].entry != 0 &&
           (slots_[place].hash != hash || !holds(entries_.At(slots_[place].entry - 1))))
        place = NextPlace(place);
    return place;
}

void CategoryTable::Reserve(std::size_t codes) {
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

CRCJCategoryItemCfg* CategoryTable::Find(const CString& code) const {
    if (slots_.empty())
        return nullptr;
    const Slot& slot = slots_[PlaceOf(
        CodeHash(code.view()), [&](CRCJCategoryItemCfg& held) { return held.GetCode() == code; })];
    return slot.entry == 0 ? nullptr : &entries_.At(slot.entry - 1);
}

}  // namespace kasys::classification
