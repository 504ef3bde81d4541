#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "loading/ShortestText.h"

namespace {

using kasys::loading::ShortestText;

std::string ToChars(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Whole numbers and numbers of one and two decimals, of both signs, where the
// fixed form is the shorter, where the exponent form is (whole numbers ending
// in zeros) and at the size below which they are written directly.
TEST(ShortestText, WritesEveryNumberOfAtMostTwoDecimalsAsToCharsDoes) {
    std::vector<double> values;
    for (int whole = 0; whole <= 200000; ++whole) {
        for (const double scale : {1.0, 10.0, 100.0}) {
            values.push_back(whole / scale);
            values.push_back(-whole / scale);
        }
    }
    for (double power = 1; power < 1e14; power *= 10) {
        for (int digits = 1; digits < 1000; digits += 7)
            values.push_back(digits * power);
    }
    constexpr double kLimit = 1099511627776.0;  // 2^40
    for (const double near : {kLimit, kLimit - 1, kLimit - 0.5, kLimit - 0.25, kLimit - 0.01,
                              kLimit + 1, 999999999999.99, 1e12, 0.01, 0.05, 0.1 + 0.2, 1e-300})
        values.push_back(near);
    values.push_back(std::nextafter(kLimit, 0.0));
    for (const double value : values)
        ASSERT_EQ(ShortestText(value), ToChars(value)) << ToChars(value);
}

// Any other value, the special ones too, goes through std::to_chars.
TEST(ShortestText, WritesAnyOtherValueAsToCharsDoes) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  0.001,
                                  4001.505,
                                  1.0 / 3};
    std::mt19937_64 random(22);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (!std::isnan(value))
            values.push_back(value);
        values.push_back(static_cast<double>(random() % 100000000) / 1000);
    }
    for (const double value : values)
        ASSERT_EQ(ShortestText(value), ToChars(value)) << ToChars(value);
}

}  // namespace
