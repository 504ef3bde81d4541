#include "atl/CString.h"

#include <cstdio>
#include <cwctype>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it. Malformed input yields one
// U+FFFD per maximal subpart of an ill-formed sequence (Unicode's recommended
// practice): the bytes consumed are those that could still have begun a valid
// sequence, and the first byte that cannot continue it is left for the next call.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    // The lead byte is consumed before any check, so each call advances by at least one byte and
    // the caller's loop ends on any input. The caller must ensure pos < text.size().
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t code = 0;
    unsigned char low = 0x80;  // range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2, code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3, code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;  // no overlong forms
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        // Reached by 80..BF, a continuation byte with no lead, by C0 and C1, which could only
        // start overlong forms, and by F5..FF.
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        if (pos >= text.size())
            return kReplacement;
        const auto byte = static_cast<unsigned char>(text[pos]);
        // pos stays on the offending byte: E4 41 gives U+FFFD here, and the next call reads 41 as
        // 'A'.
        if (byte < low || byte > high)
            return kReplacement;
        code = (code << 6) | (byte & 0x3F);
        ++pos;
        // Only the second byte has a lead-specific range; later ones may be any continuation byte.
        low = 0x80, high = 0xBF;
    }
    return code;
}

// The text is tested one code unit at a time, so each half of a surrogate pair is looked up by
// itself.
bool IsSpace(char16_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// A lead byte of a three-byte sequence whose second byte may be any
// continuation byte (E0 and ED restrict it): most CJK characters.
bool IsPlainThreeByteLead(unsigned char byte) {
    return byte >= 0xE1 && byte <= 0xEF && byte != 0xED;
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The three-byte form of a surrogate code unit at `pos`: ED A0..BF 80..BF.
bool IsLoneSurrogateAt(std::string_view utf8, std::size_t pos) {
    return pos + 2 < utf8.size() && static_cast<unsigned char>(utf8[pos]) == 0xED &&
           static_cast<unsigned char>(utf8[pos + 1]) >= 0xA0 && IsContinuation(utf8[pos + 1]) &&
           IsContinuation(utf8[pos + 2]);
}

// Whether the code point that DecodeUtf8 read from `sequence` is what the
// bytes say: a U+FFFD that stands for malformed bytes is not.
bool IsWellFormed(char32_t code, std::string_view sequence) {
    return code != kReplacement || sequence == "\xEF\xBF\xBD";
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendEscaped(std::string& out, const char* form, unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, form, value);
    out += escaped;
}

// Texts up to this many bytes are decoded on the stack, so that the result is
// made at its exact length: a short text then needs no heap block at all.
constexpr std::size_t kStackDecodeBytes = 256;

}  // namespace

// A text never has more UTF-16 code units than UTF-8 bytes.
std::size_t CString::DecodeUtf8To(std::string_view utf8, char16_t* out,
                                  LoneSurrogates loneSurrogates) {
    char16_t* end = out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        // ASCII and the plain three-byte form are decoded here without a call. A sequence that is
        // cut short or malformed fails the tests and falls through to DecodeUtf8, which decides
        // how many bytes to consume.
        if (byte < 0x80) {
            *end++ = byte;
            ++pos;
            continue;
        }
        if (IsPlainThreeByteLead(byte) && pos + 2 < utf8.size() && IsContinuation(utf8[pos + 1]) &&
            IsContinuation(utf8[pos + 2])) {
            *end++ = static_cast<char16_t>(
                ((byte & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[pos + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(utf8[pos + 2]) & 0x3F));
            pos += 3;
            continue;
        }
        // This must come before DecodeUtf8, which rejects the form and yields three U+FFFD for its
        // three bytes. When kept, ED A0 80 becomes 0xD000 | (0x20 << 6) | 0 = 0xD800.
        if (loneSurrogates == LoneSurrogates::kKeep && IsLoneSurrogateAt(utf8, pos)) {
            *end++ = static_cast<char16_t>(
                0xD000 | ((static_cast<unsigned char>(utf8[pos + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(utf8[pos + 2]) & 0x3F));
            pos += 3;
            continue;
        }
        const char32_t code = DecodeUtf8(utf8, pos);
        // Four bytes become two units here. For U+1F600 the offset is 0xF600, whose upper bits
        // 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            *end++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            *end++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *end++ = static_cast<char16_t>(code);
        }
    }
    return static_cast<std::size_t>(end - out);
}

CString CString::FromUtf8(std::string_view utf8, LoneSurrogates loneSurrogates) {
    if (utf8.size() <= kStackDecodeBytes) {
        char16_t units[kStackDecodeBytes];
        // The array needs no clearing, because only the units reported as written are copied into
        // the result.
        return CString(units, DecodeUtf8To(utf8, units, loneSurrogates));
    }
    // One unit per byte is the upper bound the decoder relies on; resize then cuts the text to the
    // number written.
    std::u16string out(utf8.size(), u'\0');
    out.resize(DecodeUtf8To(utf8, out.data(), loneSurrogates));
    return CString(std::move(out));
}

std::string CString::ToUtf8() const {
    std::string out;
    out.reserve(text_.size() * 3);
    for (std::size_t pos = 0; pos < text_.size();) {
        const char32_t code = NextUtf16CodePoint(text_, pos);
        AppendUtf8(out, code >= 0xD800 && code <= 0xDFFF ? kReplacement : code);
    }
    return out;
}

int CString::Find(const CString& part, int start) const {
    // A start equal to the length is allowed, so an empty part is found there and the length is
    // returned; anything beyond gives -1.
    if (start < 0 || static_cast<std::size_t>(start) > text_.size())
        return -1;
    const auto pos = text_.find(part.text_, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(char16_t c, int start) const {
    if (start < 0 || static_cast<std::size_t>(start) > text_.size())
        return -1;
    const auto pos = text_.find(c, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(const CString& from, const CString& to) {
    // An empty pattern would match at every position without moving pos forward, so the loop would
    // never end.
    if (from.text_.empty())
        return 0;
    std::u16string result;
    int count = 0;
    std::size_t pos = 0;
    for (auto hit = text_.find(from.text_); hit != std::u16string::npos;
         hit = text_.find(from.text_, pos)) {
        // The result is built apart from text_, which stays unchanged until the end, so from or to
        // may be this very object. With "aaa", "aa" and "b", the hit at 0 moves pos to 2 and the
        // tail gives "ba".
        result.append(text_, pos, hit - pos);
        result += to.text_;
        pos = hit + from.text_.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(text_, pos, std::u16string::npos);
    text_ = std::move(result);
    return count;
}

int CString::Remove(char16_t c) {
    const auto before = text_.size();
    std::erase(text_, c);
    return static_cast<int>(before - text_.size());
}

CString CString::Left(int count) const {
    // A negative count would turn into a huge unsigned length and return the whole text. A count
    // beyond the length is cut by substr.
    if (count <= 0)
        return {};
    return CString(text_.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int start) const {
    return Mid(start, GetLength());
}

CString CString::Mid(int start, int count) const {
    // A negative start is moved to 0 without shortening count, so Mid(-2, 3) returns the first
    // three units.
    if (start < 0)
        start = 0;
    if (count <= 0 || start >= GetLength())
        return {};
    return CString(text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0)
        return {};
    // Handled first because the subtraction below is unsigned and would wrap around for a count
    // above the length.
    if (count >= GetLength())
        return *this;
    return CString(text_.substr(text_.size() - static_cast<std::size_t>(count)));
}

CString& CString::MakeUpper() {
    // Each unit maps to exactly one unit, so the length never changes.
    for (auto& unit : text_)
        unit = static_cast<char16_t>(std::towupper(unit));
    return *this;
}

CString& CString::Trim() {
    // Trimming the right end first leaves fewer units to shift when the front is erased. A text of
    // white space only is already empty by then.
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft() {
    std::size_t first = 0;
    while (first < text_.size() && IsSpace(text_[first]))
        ++first;
    text_.erase(0, first);
    return *this;
}

CString& CString::TrimRight() {
    std::size_t last = text_.size();
    while (last > 0 && IsSpace(text_[last - 1]))
        --last;
    text_.erase(last);
    return *this;
}

bool IsUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t code = DecodeUtf8(utf8, pos);
        if (!IsWellFormed(code, utf8.substr(start, pos - start)))
            return false;
    }
    return true;
}

std::string PrintableUtf8(std::string_view utf8) {
    std::string printable;
    printable.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t code = DecodeUtf8(utf8, pos);
        const std::string_view sequence = utf8.substr(start, pos - start);
        if (!IsWellFormed(code, sequence)) {
            for (const char byte : sequence)
                AppendEscaped(printable, "\\x%02X", static_cast<unsigned char>(byte));
        } else if (IsControl(code)) {
            AppendEscaped(printable, code < 0x80 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned>(code));
        } else {
            printable += sequence;
        }
    }
    return printable;
}
