/*
 * Holds CatalogNumber to the exact results of CKaToolkit::StringToDouble. Converted feeds it a
 * text laid out as document bytes, ExpectSameBits runs both conversions and compares them, and the
 * two tests supply hand-picked forms and generated decimals.
 */
#include <gtest/gtest.h>

#include <atl/CString.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "classification/CatalogNumber.h"

namespace {

// `text` as stored in a document, UTF-16LE, starting at an odd address as a
// value may.
double Converted(const std::u16string& text) {
    // One spare byte in front shifts the text to an odd address. For "7" the buffer is 00 37 00,
    // and the value starts at its second byte.
    std::vector<std::uint8_t> bytes(1 + 2 * text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[1 + 2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        bytes[2 + 2 * i] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    // The length counts UTF-16 code units, not bytes.
    return kasys::classification::CatalogNumber(
        {{}, bytes.data() + 1, static_cast<std::uint32_t>(text.size()), true});
}

void ExpectSameBits(const std::u16string& text) {
    const double expected = CKaToolkit::StringToDouble(CString(text));
    const double actual = Converted(text);
    // Comparing bits tells 0.0 from -0.0, which == treats as equal, and lets identical NaN
    // patterns match.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
        << CString(text).ToUtf8() << ": " << actual << " instead of " << expected;
}

TEST(CatalogNumberTest, GivesTheToolkitsBitsForEveryForm) {
    // The last four texts are 40, 41, 40 and 41 code units long: 37 or 38 fillers plus the three
    // of "1.5".
    const std::u16string cases[] = {
        // plain forms
        u"0", u"7", u"4000.50", u"1000", u"0.1", u"0.3", u"123.456", u".5", u"5.", u"+2.5", u"-2.5",
        u"00012.3400", u"1e3", u"1.5E-3", u"2e+2", u"-7e22", u"9e-22", u"1e22", u"1e-22",
        // zeros keep no sign
        u"-0", u"-0.0", u"+0", u"0e999999", u"-0.000e-5", u"000",
        // leading space, trailing text, exponents without digits
        u" \t\n\v\f\r42", u"12abc", u"3.5 kg", u"1e", u"1e+", u"1E-x", u"1.2.3", u"1..2",
        // no number at all
        u"", u".", u"-", u"+.", u"e5", u" ", u"abc",
        u"\x3000"
        u"1",
        u"１２",
        // beyond the quick forms: many digits, 2^53 and above, far exponents
        u"9007199254740992", u"9007199254740993", u"18446744073709551615",
        u"12345678901234567890123", u"0.1234567890123456789", u"1e23", u"1e-23", u"8.5e-23",
        u"1.7976931348623157e308", u"1e309", u"-1e309", u"4.9e-324", u"1e-400", u"1e0000001",
        u"123456789012345678e-5", u"0.000000000000000000000000000001",
        // around the longest text converted directly
        std::u16string(37, u' ') + u"1.5", std::u16string(38, u' ') + u"1.5",
        std::u16string(37, u'0') + u"1.5", std::u16string(38, u'0') + u"1.5"};
    for (const std::u16string& text : cases)
        ExpectSameBits(text);
}

TEST(CatalogNumberTest, GivesTheToolkitsBitsForGeneratedDecimals) {
    // The constant seed repeats the same sequence, so a failing text can be reproduced.
    std::mt19937_64 random(20261222);
    auto digits = [&random](std::size_t count) {
        std::u16string text;
        for (std::size_t i = 0; i < count; ++i)
            text += static_cast<char16_t>(u'0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        std::u16string text = random() % 4 == 0 ? u"-" : u"";
        // Zero to eleven digits, so the whole and fractional parts may both be empty: "", "-", "."
        // and "-.e5" can occur.
        text += digits(random() % 12);
        if (random() % 2 == 0)
            text += u"." + digits(random() % 12);
        // One or two exponent digits keep the exponent within -99 to 99.
        if (random() % 3 == 0)
            text += (random() % 2 == 0 ? u"e-" : u"e") + digits(1 + random() % 2);
        ExpectSameBits(text);
    }
}

}  // namespace
