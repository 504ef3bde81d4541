#include "loading/ShortestText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kasys::loading {
namespace {

constexpr double kLargestDirect = 1099511627776.0;  // 2^40
constexpr double kScales[] = {1, 10, 100};

// Appends `digits` (a whole number without leading zeros) over 10^decimals
// as the fixed form writes it.
void AppendFixedForm(std::string& text, std::string_view digits, std::size_t decimals) {
    if (decimals == 0) {
        text += digits;
    } else if (digits.size() <= decimals) {
        text += "0.";
        text.append(decimals - digits.size(), '0');
        text += digits;
    } else {
        text += digits.substr(0, digits.size() - decimals);
        text += '.';
        text += digits.substr(digits.size() - decimals);
    }
}

// Appends the whole number `digits`, below 2^40, as the exponent form writes
// it where that is shorter than the fixed form (the number ends in zeros);
// false, with nothing appended, where it is not.
bool AppendShorterExponentForm(std::string& text, std::string_view digits) {
    const std::size_t significant = digits.find_last_not_of('0') + 1;
    // d[.ddd]e+XX: the exponent is below 100.
    const std::size_t length = (significant > 1 ? significant + 1 : 1) + 4;
    if (length >= digits.size())
        return false;
    text += digits[0];
    if (significant > 1) {
        text += '.';
        text += digits.substr(1, significant - 1);
    }
    const std::size_t exponent = digits.size() - 1;
    text += "e+";
    text += static_cast<char>('0' + exponent / 10);
    text += static_cast<char>('0' + exponent % 10);
    return true;
}

// The text of a value of at most two decimals below 2^40, but zero; none for
// any other.
std::optional<std::string> DirectText(double value) {
    const double size = std::fabs(value);
    if (!(size < kLargestDirect) || size == 0)
        return std::nullopt;
    for (std::size_t decimals = 0; decimals < std::size(kScales); ++decimals) {
        const double scaled = std::nearbyint(size * kScales[decimals]);
        if (scaled / kScales[decimals] != size)
            continue;
        // The first number of decimals that reads back: the digits end in no
        // zero after the point, and the exponent form is the shorter only for
        // a whole number that ends in zeros.
        char buffer[24];
        const std::string_view digits(
            buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer,
                                                           static_cast<std::uint64_t>(scaled))
                                                 .ptr -
                                             buffer));
        std::string text = std::signbit(value) ? "-" : "";
        if (decimals > 0 || !AppendShorterExponentForm(text, digits))
            AppendFixedForm(text, digits, decimals);
        return text;
    }
    return std::nullopt;
}

}  // namespace

std::string ShortestText(double value) {
    if (std::optional<std::string> direct = DirectText(value))
        return std::move(*direct);
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace kasys::loading
