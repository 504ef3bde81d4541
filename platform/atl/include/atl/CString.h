#pragma once

// CString: the UTF-16 text type of every interface. A thin value class over
// std::u16string with the operations the plug-in and its platform need.
// Upper-casing and white-space tests use towupper/iswspace on each code unit
// under the current C locale.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class __attribute__((visibility("default"))) CString {
public:
    CString() = default;
    CString(const char16_t* text) : text_(text ? text : u"") {}  // NOLINT: implicit like ATL
    CString(const char16_t* text, std::size_t length) : text_(text, length) {}
    CString(std::u16string text) : text_(std::move(text)) {}  // NOLINT
    CString(std::u16string_view text) : text_(text) {}        // NOLINT
    explicit CString(char16_t c, std::size_t count = 1) : text_(count, c) {}

    // What a decode makes of the three-byte form of a surrogate code unit
    // (ED A0..BF 80..BF), which UTF-8 forbids: U+FFFD, or that code unit.
    enum class LoneSurrogates { kReplace, kKeep };
    // Conversions for the operating system, logs and the command line.
    // Invalid input becomes U+FFFD; surrogate pairs are handled both ways.
    static CString FromUtf8(std::string_view utf8,
                            LoneSurrogates loneSurrogates = LoneSurrogates::kReplace);
    // Decodes `utf8` as FromUtf8 does into `out`, which has room for
    // utf8.size() code units (never fewer than the text needs); returns the
    // number written.
    static std::size_t DecodeUtf8To(std::string_view utf8, char16_t* out,
                                    LoneSurrogates loneSurrogates = LoneSurrogates::kReplace);
    std::string ToUtf8() const;

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    const char16_t* GetString() const { return text_.c_str(); }
    operator const char16_t*() const { return text_.c_str(); }  // NOLINT: implicit like ATL
    const std::u16string& str() const { return text_; }
    std::u16string_view view() const { return text_; }
    char16_t GetAt(int index) const { return text_[static_cast<std::size_t>(index)]; }
    char16_t operator[](int index) const { return GetAt(index); }

    void Empty() { text_.clear(); }

    CString& operator+=(const CString& other) {
        text_ += other.text_;
        return *this;
    }
    CString& operator+=(const char16_t* other) {
        if (other)
            text_ += other;
        return *this;
    }
    CString& operator+=(char16_t c) {
        text_ += c;
        return *this;
    }

    // Ordinal comparison of the UTF-16 code units: <0, 0 or >0.
    int Compare(const CString& other) const { return text_.compare(other.text_); }

    // Position of the first occurrence at or after `start`, or -1.
    int Find(const CString& part, int start = 0) const;
    int Find(char16_t c, int start = 0) const;

    // Replaces every occurrence of `from`, found left to right without overlap;
    // the search goes on after each inserted text. Returns the number replaced.
    int Replace(const CString& from, const CString& to);
    // Removes every occurrence of `c`. Returns the number removed.
    int Remove(char16_t c);

    CString Left(int count) const;
    CString Mid(int start) const;
    CString Mid(int start, int count) const;
    CString Right(int count) const;

    CString& MakeUpper();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();

    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.text_ == (b ? b : u""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
        return a.text_ <=> b.text_;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char16_t* b) { return a += b; }
    friend CString operator+(const char16_t* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, char16_t b) { return a += b; }

private:
    std::u16string text_;
};

// UTF-8 of a UTF-16 text, for operating-system calls and messages.
inline std::string ToUtf8(const CString& text) {
    return text.ToUtf8();
}

// Whether `utf8` is well-formed UTF-8: no overlong form, no surrogate code
// point, nothing above U+10FFFF, no sequence cut short.
__attribute__((visibility("default"))) bool IsUtf8(std::string_view utf8);

// `utf8` for a message on a terminal: a control character (U+0000 to U+001F,
// U+007F to U+009F) is written as \xNN (\u00NN beyond ASCII), and each byte
// of what is not well-formed UTF-8 as \xNN, so that nothing of a file or of an
// argument reaches a terminal raw.
__attribute__((visibility("default"))) std::string PrintableUtf8(std::string_view utf8);

// The code point of the UTF-16 code units `units` at `pos`, moving `pos` past
// it: a surrogate pair makes one, a lone surrogate is its own code unit.
// `units` is anything with size() and operator[] giving code units, e.g. a
// std::u16string_view.
template <class Units>
char32_t NextUtf16CodePoint(const Units& units, std::size_t& pos) {
    const char32_t c = units[pos++];
    if (c >= 0xD800 && c <= 0xDBFF && pos < units.size()) {
        const char32_t low = units[pos];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++pos;
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

// Appends the UTF-8 form of `code` to `out`; a surrogate code point gets the
// three bytes of its number, as any other below U+10000.
inline void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
