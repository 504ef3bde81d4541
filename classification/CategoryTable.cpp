/*
 * Maps each category code to the latest stored entry that has it, by linear probing in a table
 * that only grows. EnterStored makes room and has Put enter the new entries in order; Find follows
 * the same probes through PlaceOf. A slot holds just a hash and an entry number, so a code is
 * decoded from its document only when two hashes agree.
 */
#include "classification/CategoryTable.h"

#include <algorithm>
#include <optional>

#include "classification/ClassificationReports.h"
#include "classification/TextHash.h"
#include "loading/GbkNames.h"

namespace kasys::classification {

namespace {

constexpr std::size_t kFirstSlots = 16;

// Room for `codes` codes keeps at most seven places in ten in use.
bool HasRoom(std::size_t slots, std::size_t codes) {
    // Sixteen slots take 11 codes (110 <= 112) but not 12. Zero codes fit in zero slots, so an
    // empty table allocates nothing.
    return 10 * codes <= 7 * slots;
}

}  // namespace

// Must agree with the overload below on equal text, or Find would miss entries hashed from their
// stored form.
std::uint32_t CategoryTable::CodeHash(std::u16string_view code) {
    return FoldHash(HashUnits(kTextHashSeed, code));
}

std::uint32_t CategoryTable::CodeHash(const loom::access::CXmdxElementView::RawAttr& code) {
    return FoldHash(HashUnits(kTextHashSeed, code));
}

void CategoryTable::EnterStored(ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    const std::uint32_t count = static_cast<std::uint32_t>(stored_.size());
    // Counts every new entry as a new code, so the Reserve in Put does not move the slots during
    // the loop.
    Reserve(std::size_t{codes_} + (count - entered_));
    // A code's place is any of many, mostly not in the cache: the place of
    // the code a few entries ahead is fetched while this one is entered.
    constexpr std::uint32_t kAhead = 16;
    for (; entered_ < count; ++entered_) {
        if (count - entered_ > kAhead)
            __builtin_prefetch(&slots_[FirstPlace(stored_[entered_ + kAhead].hash)]);
        Put(entered_, reports, catalog);
    }
}

void CategoryTable::Put(std::uint32_t number, ClassificationReports* reports,
                        const CRCJCatalogConfig* catalog) {
    // Comes before the search: growing would invalidate the slot reference, and PlaceOf needs a
    // free slot to stop at.
    Reserve(std::size_t{codes_} + 1);
    // The code is decoded only where an entry of the same hash is met.
    std::optional<CString> code;
    const auto codeOf = [&]() -> const CString& {
        if (!code)
            code = TextOf(number, kasys::loading::kCodeAttr);
        return *code;
    };
    const std::uint32_t hash = stored_[number].hash;
    Slot& slot = slots_[PlaceOf(hash, [&](std::uint32_t held) {
        return TextOf(held, kasys::loading::kCodeAttr) == codeOf();
    })];
    const std::uint32_t earlier = slot.entry == 0 ? kNone : slot.entry - 1;
    if (earlier == kNone)
        ++codes_;
    // The later entry takes over the slot, so the earlier one is no longer found. The + 1 keeps
    // entry 0 distinct from a free slot.
    slot = {hash, number + 1};
    if (!reports)
        return;
    const CString replaced =
        earlier == kNone ? CString() : TextOf(earlier, kasys::loading::kClassifyIdAttr);
    // `catalog` is dereferenced here, so it may be null only when `reports` is.
    reports->CategoryEntry(stored_[number].record, codeOf(),
                           TextOf(number, kasys::loading::kClassifyIdAttr),
                           earlier == kNone ? nullptr : &replaced, *catalog);
}

CString CategoryTable::TextOf(std::uint32_t number, std::string_view attribute) const {
    return documents_[DocumentOf(loads_, number)].Text(stored_[number].record, attribute);
}

std::uint32_t CategoryTable::DocumentOf(const std::vector<LoadedElement>& loads,
                                        std::uint32_t number) {
    // Finds the first load starting after `number`; the one before it holds the entry. With loads
    // starting at 0, 100 and 250, entry 100 belongs to the second. `loads` must be in ascending
    // order and start no later than `number`.
    const auto after = std::upper_bound(
        loads.begin(), loads.end(), number,
        [](std::uint32_t n, const LoadedElement& load) { return n < load.firstEntry; });
    return std::prev(after)->document;
}

std::size_t CategoryTable::PlaceOf(std::uint32_t hash, HoldsCode holds) const {
    std::size_t place = FirstPlace(hash);
    while (slots_[place].entry != 0 &&
           (slots_[place].hash != hash || !holds(slots_[place].entry - 1)))
        place = NextPlace(place);
    return place;
}

void CategoryTable::Reserve(std::size_t codes) {
    if (HasRoom(slots_.size(), codes))
        return;
    std::size_t size = slots_.empty() ? kFirstSlots : 2 * slots_.size();
    // When doubling is not enough, takes the smallest size that is, rounding up: 100 codes give
    // 1006 / 7 = 143 slots.
    if (!HasRoom(size, codes))
        size = (10 * codes + 6) / 7;
    std::vector<Slot> old(size, Slot{0, 0});
    // The new slots must be in place before the old ones are re-entered, since FirstPlace and
    // NextPlace use the size of slots_.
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

std::uint32_t CategoryTable::Find(const CString& code) const {
    // PlaceOf reads a slot at once, so a table without slots has to be answered here.
    if (slots_.empty())
        return kNone;
    const Slot& slot = slots_[PlaceOf(CodeHash(code.view()), [&](std::uint32_t held) {
        return TextOf(held, kasys::loading::kCodeAttr) == code;
    })];
    return slot.entry == 0 ? kNone : slot.entry - 1;
}

}  // namespace kasys::classification
