#pragma once

#include <atl/CString.h>

#include <string>
#include <string_view>

namespace loom::access {

// The form in which the document keeps names and values: UTF-8, except that a
// lone surrogate code unit keeps its own three-byte form (ED A0..BF xx), which
// well-formed UTF-8 never holds. So any UTF-16 text set on an element reads
// back unchanged, and a save can still tell that it holds a lone surrogate,
// which XML cannot hold, instead of writing U+FFFD in its place.
class StoredText {
public:
    static std::string Encode(std::u16string_view text);
    static CString Decode(std::string_view stored);
    // Writes the text of `stored` at `out` (room for one code unit a byte) and
    // returns the number of code units: the units of Decode.
    static std::size_t DecodeTo(std::string_view stored, char16_t* out);
    // Writes the stored form of `text` at `out` (room for 3 bytes a code unit)
    // and returns the end.
    static char* EncodeTo(std::u16string_view text, char* out);
    // The code unit of a lone surrogate stored at the start of `stored`, or 0.
    static char16_t LoneSurrogateAt(std::string_view stored);
};

}  // namespace loom::access
