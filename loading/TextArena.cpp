#include "loading/TextArena.h"

#include <loom/access/XmlElementView.h>

#include <algorithm>
#include <optional>

namespace kasys::loading {

std::u16string_view TextArena::Store(std::u16string_view text) {
    std::copy(text.begin(), text.end(), Room(text.size()));
    return Keep(text.size());
}

std::u16string_view TextArena::StoreAttr(const loom::access::CXmlElementView& element,
                                         const loom::access::CXmlAttrName& name) {
    const std::optional<std::string_view> stored = element.StoredAttr(name);
    if (!stored)
        return {};
    // Not through StoreDecoded: a call between exported functions of the
    // library is not inlined, and this is the walk's most frequent call.
    return Keep(loom::access::CXmlElementView::DecodeValue(*stored, Room(stored->size())));
}

std::u16string_view TextArena::StoreDecoded(std::string_view utf8) {
    return Keep(loom::access::CXmlElementView::DecodeValue(utf8, Room(utf8.size())));
}

std::string_view TextArena::StoreBytes(std::string_view bytes) {
    // Two bytes a code unit.
    const std::size_t units = (bytes.size() + 1) / 2;
    char* const room = reinterpret_cast<char*>(Room(units));
    std::copy(bytes.begin(), bytes.end(), room);
    Keep(units);
    return std::string_view(room, bytes.size());
}

void TextArena::Forget(std::u16string_view text) {
    if (!text.empty() && text.data() + text.size() == free_) {
        free_ -= text.size();
        left_ += text.size();
    }
}

char16_t* TextArena::Room(std::size_t units) {
    // The rest of the old block is given up when a text does not fit, as a text must lie in one
    // piece.
    if (units > left_) {
        // Blocks double up to the largest size; a longer text gets a block of its own.
        const std::size_t size = std::max(nextBlock_, units);
        // Doubles even after an oversized block: a first text of 600 units gets a block of 600,
        // and the next block has 1024.
        nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
        // Growing the vector moves only the owning pointers, so views into earlier blocks stay
        // valid.
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
    }
    return free_;
}

// `units` must not exceed what the preceding Room call asked for, or `left_` would wrap around.
std::u16string_view TextArena::Keep(std::size_t units) {
    const std::u16string_view kept(free_, units);
    free_ += units;
    left_ -= units;
    return kept;
}

}  // namespace kasys::loading
