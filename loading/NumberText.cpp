/*
 * Tells whether a text is a number from end to end, and writes doubles as text. LosesWhatIsWritten
 * builds on IsWholeNumber, which runs a fresh NumberScanner over the text; NumberText works apart
 * from them.
 */
#include "loading/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace kasys::loading {
namespace {

// Below this magnitude a double holds every whole number exactly.
constexpr double kExactWholeNumbers = 9007199254740992.0;  // 2^53

// The white space that the number conversions skip.
bool IsSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Moves pos_ forward only, so one scanner serves a single ReadsWhole call.
class NumberScanner {
public:
    explicit NumberScanner(std::u16string_view text) : text_(text) {}

    bool ReadsWhole() {
        SkipSpace();
        SkipSign();
        // Digits on both sides of the point count together: "5." and ".5" pass, "." does not.
        std::size_t digits = SkipDigits();
        if (Skip(u'.'))
            digits += SkipDigits();
        if (digits == 0)
            return false;
        // The exponent letter is consumed by now, so "1e" fails for want of digits.
        if (Skip(u'e') || Skip(u'E')) {
            SkipSign();
            if (SkipDigits() == 0)
                return false;
        }
        SkipSpace();
        return pos_ == text_.size();
    }

private:
    bool Skip(char16_t unit) {
        if (pos_ < text_.size() && text_[pos_] == unit) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Takes one sign at most: in "+-5" the minus remains and no digit is found.
    void SkipSign() {
        if (!Skip(u'+'))
            Skip(u'-');
    }
    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }
    std::size_t SkipDigits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_]))
            ++pos_;
        return pos_ - start;
    }

    std::u16string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// "Whole" refers to the text, not the value: "1.5" passes, "12kg" does not.
bool IsWholeNumber(const CString& text) {
    return NumberScanner(text.view()).ReadsWhole();
}

bool LosesWhatIsWritten(const CString& text, double read) {
    // The infinity test catches texts such as "1e999", which are well formed but too large for a
    // double.
    return !text.IsEmpty() && (!IsWholeNumber(text) || std::isinf(read));
}

std::string NumberText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "infinity" : "-infinity";
    const bool whole = std::trunc(number) == number && std::fabs(number) < kExactWholeNumbers;
    // Enough for the longest shortest form, "-2.2250738585072014e-308".
    char buffer[32];
    const std::to_chars_result written =
        whole ? std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, number);
    // std::to_chars writes no terminating null, so the end comes from written.ptr.
    return std::string(buffer, written.ptr);
}

}  // namespace kasys::loading
