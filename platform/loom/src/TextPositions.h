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
// offset, or over at most two blocks where the line is longer; a look-up a
// little after the one before it on the same thread (a walk in document
// order) goes on from there instead.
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
    // Where the last look-up of a thread ended: the positions it was made in
    // (their number), its offset, the line that holds it (an index of
    // lineStarts_) and the code points from the line's start to it.
    struct Cursor {
        std::uint64_t positions = 0;
        std::size_t offset = 0;
        std::size_t line = 0;
        std::size_t codePoints = 0;
    };

    static thread_local Cursor cursor_;

    std::size_t CodePointsBefore(std::size_t offset) const;
    Position Remembered(std::size_t offset, std::size_t line, std::size_t codePoints) const;

    std::string_view Text() const { return {text_.data(), text_.size()}; }

    ByteBuffer text_;
    std::uint64_t number_;  // of these positions among all made in the process
    std::vector<std::size_t> lineStarts_;
    std::vector<std::size_t> blockFirstLines_;    // the first line starting in or after each block
    std::vector<std::uint32_t> blockCodePoints_;  // code points before each block
};

}  // namespace loom::access
