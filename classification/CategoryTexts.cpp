/*
 * Copies texts into large blocks by advancing through the last one; the returned views point into
 * the blocks, which are not moved or reused.
 */
#include "classification/CategoryTexts.h"

#include <algorithm>

namespace kasys::classification {

namespace {

constexpr std::size_t kBlockUnits = std::size_t{1} << 16;

}  // namespace

// `units` must not be 0: before the first block there is nothing to point into, so both Store
// overloads return early for empty texts.
char16_t* CategoryTexts::Reserve(std::size_t units) {
    if (units > free_) {
        // A text longer than a block gets a block of its own size.
        const std::size_t size = std::max(units, kBlockUnits);
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        free_ = size;
        if (size > kBlockUnits) {
            // Marks the oversized block as full, so the next text opens a new one.
            free_ = 0;
            return blocks_.back().get();
        }
    }
    // With 100 units used, free_ is 65436 and the room starts at 65536 - 65436 = 100.
    char16_t* room = blocks_.back().get() + (kBlockUnits - free_);
    free_ -= units;
    return room;
}

std::u16string_view CategoryTexts::Store(std::u16string_view text) {
    if (text.empty())
        return {};
    char16_t* room = Reserve(text.size());
    std::copy(text.begin(), text.end(), room);
    return {room, text.size()};
}

std::u16string_view CategoryTexts::Store(const loom::access::CXmdxElementView::RawAttr& value) {
    if (value.units == 0)
        return {};
    char16_t* room = Reserve(value.units);
    loom::access::CXmdxElementView::CopyUnits(value, room);
    return {room, value.units};
}

}  // namespace kasys::classification
