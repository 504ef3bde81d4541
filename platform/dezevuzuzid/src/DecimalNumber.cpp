#include "DecimalNumber.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

// Exponents are saturated here while scanning; far beyond the double range,
// and small enough that adding a text length cannot overflow.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000;

bool IsLeadingSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Reads a run of digits at `pos` into `digits`; returns how many were read.
std::size_t ReadDigits(std::u16string_view text, std::size_t& pos, std::string& digits) {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        digits += static_cast<char>(text[pos++]);
    return pos - start;
}

// Reads an exponent part "e[sign]digits" at `pos`; leaves `pos` and returns 0
// when there is none, so that "1e" or "1e+" read as 1.
std::int64_t ReadExponent(std::u16string_view text, std::size_t& pos) {
    std::size_t at = pos;
    if (at >= text.size() || (text[at] != u'e' && text[at] != u'E'))
        return 0;
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    if (at >= text.size() || !IsDigit(text[at]))
        return 0;
    std::int64_t exponent = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        if (exponent < kExponentLimit)
            exponent = exponent * 10 + (text[at] - u'0');
    }
    pos = at;
    return negative ? -exponent : exponent;
}

// Adds one to a string of ASCII digits, growing it on a carry out.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

std::optional<DecimalNumber> DecimalNumber::Scan(std::u16string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsLeadingSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos++] == u'-';
    }
    std::string digits;
    std::size_t mantissaDigits = ReadDigits(text, pos, digits);
    std::size_t fractionDigits = 0;
    if (pos < text.size() && text[pos] == u'.') {
        std::size_t afterPoint = pos + 1;
        fractionDigits = ReadDigits(text, afterPoint, digits);
        if (mantissaDigits + fractionDigits > 0)
            pos = afterPoint;
        mantissaDigits += fractionDigits;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    const std::int64_t exponent = ReadExponent(text, pos);
    return DecimalNumber(negative, std::move(digits),
                         exponent - static_cast<std::int64_t>(fractionDigits));
}

DecimalNumber DecimalNumber::RoundedTo(int places) const {
    const std::int64_t unit = -static_cast<std::int64_t>(places);  // keep digits at 10^unit and up
    if (exponent_ >= unit)
        return *this;
    const std::int64_t dropped = unit - exponent_;
    const auto length = static_cast<std::int64_t>(digits_.size());
    if (dropped > length)
        return DecimalNumber(negative_, "0", unit);
    const auto keptLength = static_cast<std::size_t>(length - dropped);
    std::string kept = keptLength ? digits_.substr(0, keptLength) : std::string(1, '0');
    const bool roundUp = digits_[keptLength] >= '5';
    if (roundUp)
        Increment(kept);
    return DecimalNumber(negative_, std::move(kept), unit);
}

double DecimalNumber::ToDouble() const {
    const std::string text = digits_ + "e" + std::to_string(exponent_);
    const double magnitude = strtod_l(text.c_str(), nullptr, CLocale());
    if (magnitude == 0)
        return 0.0;
    return negative_ ? -magnitude : magnitude;
}
