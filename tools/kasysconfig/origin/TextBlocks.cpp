/*
 * Stores texts in blocks that are filled from front to back, and converts UTF-16 to UTF-8 for
 * them. Store only moves a pointer through the current block and starts a new one when the text
 * does not fit. AppendUtf8 makes room for the longest possible result, copies ASCII eight units at
 * a time through WriteAscii, takes other units one by one and then cuts the string to what was
 * written.
 */
#include "tools/kasysconfig/origin/TextBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace kasys::tool {
namespace {

// Writes the UTF-8 form of `code` at `out`; the end of what it wrote.
char* PutCodePoint(char* out, char32_t code) {
    // The limits are the largest codes that one, two and three bytes hold. U+20AC takes three: E2
    // 82 AC.
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

using EightUnits = std::uint16_t __attribute__((vector_size(16)));
using EightBytes = std::uint8_t __attribute__((vector_size(8)));

// Writes the eight code units at `units` as their bytes at `out` when all
// are ASCII; false, with nothing written, when one is not.
bool WriteAscii(const char16_t* units, char* out) {
    // Copied by memcpy, as `units` need not be aligned for a vector. The mask leaves a bit set in
    // any unit from 0x80 up: 0x0041 gives 0, 0x00E9 gives 0x0080.
    EightUnits eight;
    std::memcpy(&eight, units, sizeof eight);
    const EightUnits beyond = eight & static_cast<std::uint16_t>(0xFF80);
    std::uint64_t halves[2];
    std::memcpy(halves, &beyond, sizeof halves);
    if (halves[0] | halves[1])
        return false;
    const EightBytes bytes = __builtin_convertvector(eight, EightBytes);
    std::memcpy(out, &bytes, sizeof bytes);
    return true;
}

}  // namespace

std::string_view TextBlocks::Store(std::string_view text) {
    // Returns before the copy, as there is no block yet at the first call.
    if (text.empty())
        return {};
    // What is left of the old block stays unused. A text longer than kBlock gets a block of just
    // its size, which it fills, so the next text starts another.
    if (text.size() > left_) {
        const std::size_t size = std::max(kBlock, text.size());
        // A growing vector moves the pointers, not the characters, so views given out earlier stay
        // valid.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
    }
    std::memcpy(free_, text.data(), text.size());
    const std::string_view stored(free_, text.size());
    free_ += text.size();
    left_ -= text.size();
    return stored;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    // At most three bytes a code unit; what is not written is cut off again.
    const std::size_t start = out.size();
    // A surrogate pair is two units but four bytes, so it stays within the bound too.
    out.resize(start + 3 * text.size());
    char* end = out.data() + start;
    const char16_t* unit = text.data();
    const char16_t* const last = unit + text.size();
    while (unit != last) {
        // Runs of ASCII, eight units at a time.
        for (; last - unit >= 8; unit += 8, end += 8) {
            if (!WriteAscii(unit, end))
                break;
        }
        // Sixteen ASCII units end exactly here, and reading one more would pass the end of the
        // text.
        if (unit == last)
            break;
        const char16_t code = *unit++;
        if (code < 0x80) {
            *end++ = static_cast<char>(code);
        } else if (code < 0x800) {
            end = PutCodePoint(end, code);
        } else if (!IsHighSurrogate(code) && !IsLowSurrogate(code)) {
            *end++ = static_cast<char>(0xE0 | (code >> 12));
            *end++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *end++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (IsHighSurrogate(code) && unit != last && IsLowSurrogate(*unit)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both units are used
            // up.
            end =
                PutCodePoint(end, 0x10000 + ((char32_t(code) - 0xD800) << 10) + (*unit++ - 0xDC00));
        } else {
            // Only the lone surrogate is used up; the unit after it is read on its own next.
            end = PutCodePoint(end, 0xFFFD);
        }
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace kasys::tool
