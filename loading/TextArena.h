#pragma once

// The texts of one loaded configuration object, kept in a few large blocks:
// storing a text costs no heap block of its own, a stored text never moves,
// and all of them are freed at once with the arena. Tables of the object hold
// views of them.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "common/CQkMap.h"

namespace loom::access {
class CXmlAttrName;
class CXmlElementView;
}  // namespace loom::access

namespace kasys::loading {

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A stored copy of `text`.
    std::u16string_view Store(std::u16string_view text);
    // The stored text of `element`'s attribute `name`, the empty text when it
    // is absent (as Attr gives it), decoded straight into the arena.
    std::u16string_view StoreAttr(const loom::access::CXmlElementView& element,
                                  const loom::access::CXmlAttrName& name);
    // The stored text of the UTF-8 text `utf8` (a value as the parser keeps
    // it), decoded straight into the arena.
    std::u16string_view StoreDecoded(std::string_view utf8);
    // A stored copy of the bytes `bytes` (a value as the parser keeps it,
    // for a text decoded only when a query needs it).
    std::string_view StoreBytes(std::string_view bytes);
    // Gives back the room of `text`, the text stored last, for the next text
    // to take: for a text read only to be looked at.
    void Forget(std::u16string_view text);

private:
    // Room for `units` code units at the end of the last block.
    char16_t* Room(std::size_t units);
    // Keeps `units` code units of the room and gives them as a text.
    std::u16string_view Keep(std::size_t units);

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t nextBlock_ = kFirstBlock;  // units of the next block
    char16_t* free_ = nullptr;             // the unused end of the last block
    std::size_t left_ = 0;

    static constexpr std::size_t kFirstBlock = 512;
    static constexpr std::size_t kLargestBlock = std::size_t{1} << 18;
};

// A table from texts to texts, both kept in a TextArena.
using TextTable = TvLoomEx::data::CQkMap<std::u16string_view, std::u16string_view>;

}  // namespace kasys::loading
