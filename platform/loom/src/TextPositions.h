#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteBuffer.h"

namespace loom::access {

// Line and column of byte offsets in a UTF-8 text. Lines end at "\r\n", "\r"
// or "\n"; columns count characters (code points) from 1; a leading UTF-8
// byte-order mark is not a character of the first line. Building the index is
// one pass over the text; each look-up is a binary search among the lines that
// start in the offset's block of the text and a count over the line up to the
// offset, or over at most two blocks where the line is longer.
class TextPositions {
public:
    struct Position {
        int line = 0;
        int column = 0;
    };

    // Keeps `text` (the text as the document decoded it) for the look-ups.
    explicit TextPositions(ByteBuffer text);
    Position At(std::size_t offset) const;
    // The positions of ascending offsets, in one walk over the text up to the
    // last of them: many look-ups cost no more than the text's length.
    std::vector<Position> AtAscending(const std::vector<std::size_t>& offsets) const;

private:
    std::size_t CodePointsBefore(std::size_t offset) const;

    std::string_view Text() const { return {text_.data(), text_.size()}; }

    ByteBuffer text_;
    std::vector<std::size_t> lineStarts_;
    std::vector<std::size_t> blockFirstLines_;    // the first line starting in or after each block
    std::vector<std::uint32_t> blockCodePoints_;  // code points before each block
};

}  // namespace loom::access
