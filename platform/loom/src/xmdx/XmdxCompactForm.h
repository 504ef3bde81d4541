#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loom::access {

// What the writers of version 2 (docs/xmdx-format.md) share: variable-length
// integers, the form of a value, the limit of 4 GiB, and the header with the
// name table that comes before the root record.
class XmdxCompactForm {
public:
    static std::uint64_t VarintSize(std::uint64_t value) {
        std::uint64_t size = 1;
        for (; value >= 0x80; value >>= 7)
            ++size;
        return size;
    }

    static void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
        for (; value >= 0x80; value >>= 7)
            out.push_back(static_cast<std::uint8_t>(value | 0x80));
        out.push_back(static_cast<std::uint8_t>(value));
    }

    // Writes the varint at `out` (room for VarintSize bytes); returns its end.
    static std::uint8_t* PutVarint(std::uint8_t* out, std::uint64_t value) {
        for (; value >= 0x80; value >>= 7)
            *out++ = static_cast<std::uint8_t>(value | 0x80);
        *out++ = static_cast<std::uint8_t>(value);
        return out;
    }

    // `value` as an offset or size of the document; throws loom::Exception
    // when the document grows beyond 4 GiB.
    static std::uint32_t Checked(std::uint64_t value);

    // The form field of a value of `units` code units: one byte a unit when
    // `narrow` (every unit below U+0100), else two.
    static std::uint32_t ValueForm(std::uint64_t units, bool narrow) {
        return Checked(units << 1 | (narrow ? 0 : 1));
    }
    static bool FitsOneByte(std::u16string_view value);

    // The header and the name table of a document whose root record takes
    // `rootSize` bytes after its size field; `documentSize` is the size of
    // the whole document.
    static std::vector<std::uint8_t> Prologue(const std::vector<const std::string*>& names,
                                              std::uint64_t rootSize, std::uint32_t& documentSize);
};

}  // namespace loom::access
