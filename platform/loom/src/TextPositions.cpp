#include "TextPositions.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "ByteWords.h"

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
    using bytewords::kHighBits;
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        const std::uint64_t word = bytewords::WordAt(bytes.data() + i);
        // Bit 7 of a byte set and bit 6 (shifted into bit 7) clear, moved to
        // bit 0 of its byte; the product sums the eight bytes into the top one
        // (without a population-count instruction, which the target may lack).
        const std::uint64_t marks = (word & ~(word << 1) & kHighBits) >> 7;
        continuations += static_cast<std::size_t>((marks * bytewords::EveryByte(1)) >> 56);
    }
    for (; i < bytes.size(); ++i)
        continuations += !StartsCodePoint(bytes[i]);
    return bytes.size() - continuations;
}

// The offset of the first CR or LF at or after `from`, or the text's size;
// eight bytes that hold neither are passed at once.
std::size_t NextLineBreakByte(std::string_view text, std::size_t from) {
    std::size_t i = from;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        const std::uint64_t word = bytewords::WordAt(text.data() + i);
        if (bytewords::BytesEqual(word, '\n') | bytewords::BytesEqual(word, '\r'))
            break;
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            return i;
    }
    return i;
}

int Clamp(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

std::atomic<std::uint64_t> made{0};

}  // namespace

thread_local TextPositions::Cursor TextPositions::cursor_;

TextPositions::TextPositions(ByteBuffer text)
    : text_(std::move(text)), number_(made.fetch_add(1, std::memory_order_relaxed) + 1) {
    const std::string_view whole = Text();
    const std::size_t start = whole.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    lineStarts_.push_back(start);
    const std::size_t size = text_.size();
    for (std::size_t i = 0; i < size; ++i) {
        i = NextLineBreakByte(whole, i);
        if (i == size)
            break;
        const bool lineEnd = whole[i] == '\n' || i + 1 == size || whole[i + 1] != '\n';
        if (lineEnd)
            lineStarts_.push_back(i + 1);
    }
    std::size_t line = 0;
    for (std::size_t block = 0; block <= size; block += kBlock) {
        while (line < lineStarts_.size() && lineStarts_[line] < block)
            ++line;
        blockFirstLines_.push_back(line);
    }
    std::uint32_t codePoints = 0;
    for (std::size_t block = 0; block < size; block += kBlock) {
        blockCodePoints_.push_back(codePoints);
        codePoints += static_cast<std::uint32_t>(CodePointsIn(whole.substr(block, kBlock)));
    }
    blockCodePoints_.push_back(codePoints);
}

TextPositions::Position TextPositions::At(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    if (cursor_.positions == number_ && offset >= cursor_.offset &&
        offset - cursor_.offset <= kBlock) {
        std::size_t line = cursor_.line;
        std::size_t from = cursor_.offset;
        std::size_t codePoints = cursor_.codePoints;
        for (; line + 1 < lineStarts_.size() && lineStarts_[line + 1] <= offset; ++line) {
            from = lineStarts_[line + 1];
            codePoints = 0;
        }
        return Remembered(offset, line,
                          codePoints + CodePointsIn(Text().substr(from, offset - from)));
    }
    // The line that holds the offset starts before the next block's first line.
    const std::size_t block = offset / kBlock;
    const std::size_t last =
        block + 1 < blockFirstLines_.size() ? blockFirstLines_[block + 1] : lineStarts_.size();
    const auto next = std::upper_bound(lineStarts_.begin() + blockFirstLines_[block],
                                       lineStarts_.begin() + last, offset);
    if (next == lineStarts_.begin())
        return {1, 1};  // inside the byte-order mark
    const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin()) - 1;
    const std::size_t lineStart = lineStarts_[line];
    // A line shorter than a block is counted from its start; a longer one
    // through the blocks' counts.
    const std::size_t codePoints = offset - lineStart <= kBlock
                                       ? CodePointsIn(Text().substr(lineStart, offset - lineStart))
                                       : CodePointsBefore(offset) - CodePointsBefore(lineStart);
    return Remembered(offset, line, codePoints);
}

TextPositions::Position TextPositions::Remembered(std::size_t offset, std::size_t line,
                                                  std::size_t codePoints) const {
    cursor_ = {number_, offset, line, codePoints};
    return {Clamp(line + 1), Clamp(codePoints + 1)};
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
            lineCodePoints += StartsCodePoint(text_.data()[walked]);
        positions.push_back({Clamp(line + 1), Clamp(lineCodePoints + 1)});
    }
    return positions;
}

std::size_t TextPositions::CodePointsBefore(std::size_t offset) const {
    const std::size_t block = offset / kBlock;
    const std::size_t blockStart = block * kBlock;
    return blockCodePoints_[block] + CodePointsIn(Text().substr(blockStart, offset - blockStart));
}

}  // namespace loom::access
