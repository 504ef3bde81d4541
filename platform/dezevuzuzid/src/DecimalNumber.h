#pragma once

// A decimal number as written in a text: digits × 10^exponent, with a sign.
// Scanning and rounding work on the decimal digits, so a value such as 2.675
// rounds as written, not as its nearest binary double.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class DecimalNumber {
public:
    // Skips leading blanks, tabs, line feeds, vertical tabs, form feeds and
    // carriage returns, then reads the longest prefix of the form
    // [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa
    // digit. Nothing when the text has no such prefix.
    static std::optional<DecimalNumber> Scan(std::u16string_view text);

    // Rounded to `places` decimal places (negative: to tens, hundreds, ...),
    // half away from zero.
    DecimalNumber RoundedTo(int places) const;

    // The nearest double; ±infinity beyond the double range, 0 below it.
    double ToDouble() const;

private:
    DecimalNumber(bool negative, std::string digits, std::int64_t exponent)
        : negative_(negative), digits_(std::move(digits)), exponent_(exponent) {}

    bool negative_;
    std::string digits_;     // ASCII digits, at least one
    std::int64_t exponent_;  // value = digits_ × 10^exponent_
};
