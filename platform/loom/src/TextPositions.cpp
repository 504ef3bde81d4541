#include "TextPositions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace loom::access {
namespace {

constexpr std::size_t kBlock = 4096;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool StartsCodePoint(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The code points that start in `bytes`: every byte but the continuation
// bytes (10xxxxxx), counted eight bytes at a time.
std::size_t CodePointsIn(std::string_view bytes) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        // Bit 7 of a byte set and bit 6 (shifted into bit 7) clear.
        continuations += static_cast<std::size_t>(std::popcount(word & ~(word << 1) & kHighBits));
    }
    for (; i < bytes.size(); ++i)
        continuations += !StartsCodePoint(bytes[i]);
    return bytes.size() - continuations;
}

int Clamp(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

TextPositions::TextPositions(std::string text) : text_(std::move(text)) {
    const std::size_t start = std::string_view(text_).starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    lineStarts_.push_back(start);
    std::uint32_t codePoints = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (i % kBlock == 0)
            blockCodePoints_.push_back(codePoints);
        const char c = text_[i];
        codePoints += StartsCodePoint(c);
        const bool lineEnd =
            c == '\n' || (c == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'));
        if (lineEnd)
            lineStarts_.push_back(i + 1);
    }
    blockCodePoints_.push_back(codePoints);
}

TextPositions::Position TextPositions::At(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t lineStart = *(next == lineStarts_.begin() ? next : next - 1);
    const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
    if (offset < lineStart)
        return {1, 1};  // inside the byte-order mark
    // A line shorter than a block is counted from its start; a longer one
    // through the blocks' counts.
    const std::size_t codePoints =
        offset - lineStart <= kBlock
            ? CodePointsIn(std::string_view(text_).substr(lineStart, offset - lineStart))
            : CodePointsBefore(offset) - CodePointsBefore(lineStart);
    return {Clamp(line), Clamp(codePoints + 1)};
}

std::vector<TextPositions::Position> TextPositions::AtAscending(
    const std::vector<std::size_t>& offsets) const {
    std::vector<Position> positions;
    positions.reserve(offsets.size());
    std::size_t line = 0;  // in lineStarts_: the line that holds `walked`
    std::size_t walked = lineStarts_.front();
    std::size_t lineCodePoints = 0;  // code points from the line's start to `walked`
    for (std::size_t offset : offsets) {
        offset = std::min(offset, text_.size());
        if (offset < lineStarts_.front()) {
            positions.push_back({1, 1});  // inside the byte-order mark
            continue;
        }
        for (; line + 1 < lineStarts_.size() && lineStarts_[line + 1] <= offset; ++line) {
            walked = lineStarts_[line + 1];
            lineCodePoints = 0;
        }
        for (; walked < offset; ++walked)
            lineCodePoints += StartsCodePoint(text_[walked]);
        positions.push_back({Clamp(line + 1), Clamp(lineCodePoints + 1)});
    }
    return positions;
}

std::size_t TextPositions::CodePointsBefore(std::size_t offset) const {
    const std::size_t block = offset / kBlock;
    const std::size_t blockStart = block * kBlock;
    return blockCodePoints_[block] +
           CodePointsIn(std::string_view(text_).substr(blockStart, offset - blockStart));
}

}  // namespace loom::access
