/*
 * Converts between UTF-16 and the stored form, which is UTF-8 except that a surrogate without its
 * partner keeps three bytes of its own and so survives the way back. Encode makes room and lets
 * EncodeTo fill it; decoding is left to CString.
 */
#include "StoredText.h"

#include "Utf8Encoding.h"

namespace loom::access {
namespace {

constexpr char32_t kSurrogateBase = 0x10000;

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the stored form of the character at text[i] at `out`, advancing `i`
// past it; returns the end.
char* AppendStored(std::u16string_view text, std::size_t& i, char* out) {
    const char16_t unit = text[i++];
    if (IsHigh(unit) && i < text.size() && IsLow(text[i])) {
        const char16_t low = text[i++];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return AppendUtf8(kSurrogateBase + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00), out);
    }
    return AppendUtf8(unit, out);  // a lone surrogate too, in its own three bytes
}

}  // namespace

std::string StoredText::Encode(std::u16string_view text) {
    // Three bytes per unit always suffice, since a surrogate pair takes four for its two units.
    std::string out(text.size() * 3, '\0');
    out.resize(static_cast<std::size_t>(EncodeTo(text, out.data()) - out.data()));
    return out;
}

// The caller provides room for three bytes per unit; no NUL is added at the end.
char* StoredText::EncodeTo(std::u16string_view text, char* out) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < 0x80)
            *out++ = static_cast<char>(text[i++]);  // most names are ASCII
        else
            out = AppendStored(text, i, out);
    }
    return out;
}

CString StoredText::Decode(std::string_view stored) {
    return CString::FromUtf8(stored, CString::LoneSurrogates::kKeep);
}

std::size_t StoredText::DecodeTo(std::string_view stored, char16_t* out) {
    return CString::DecodeUtf8To(stored, out, CString::LoneSurrogates::kKeep);
}

char16_t StoredText::LoneSurrogateAt(std::string_view stored) {
    if (stored.size() < 3)
        return 0;
    const auto lead = static_cast<unsigned char>(stored[0]);
    const auto second = static_cast<unsigned char>(stored[1]);
    const auto third = static_cast<unsigned char>(stored[2]);
    // After ED, second bytes A0 to BF cover exactly the surrogates; 80 to 9F encode ordinary
    // characters below D800.
    if (lead != 0xED || second < 0xA0 || second > 0xBF || third < 0x80 || third > 0xBF)
        return 0;
    // ED A0 80 gives 0xD000 | 0x800 | 0 = 0xD800.
    return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

}  // namespace loom::access
