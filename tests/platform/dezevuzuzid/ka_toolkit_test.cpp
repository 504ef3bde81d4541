/*
 * Checks the text helpers of CKaToolkit: cutting a text at a separator, turning full-width
 * characters into ASCII, and reading a number from the start of a text, with or without rounding.
 * The larger sets are tables: a struct holds a text and the expected result, a TEST_P body makes
 * one call and compares, and INSTANTIATE_TEST_SUITE_P supplies the rows. Numbers are compared with
 * EXPECT_EQ, so a result that is one bit off fails. That comparison takes 0 and -0 as equal, so
 * the sign of a zero is tested separately.
 */
#include <dezevuzuzid/CKaToolkit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Starts from an empty array and copies the pieces into plain strings, so that whole vectors can
// be compared. The separator is passed on explicitly.
std::vector<std::u16string> Split(const char16_t* text, char16_t separator = u';') {
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(text, pieces, separator);
    std::vector<std::u16string> result;
    for (const CString& piece : pieces)
        result.push_back(piece.str());
    return result;
}

struct SplitCase {
    const char16_t* text;
    std::vector<std::u16string> pieces;
};

class GetValueListTest : public testing::TestWithParam<SplitCase> {};

// An empty text gives no piece at all; other texts give one piece more than they have separators.
// "a;;b;" has three, hence a, empty, b, empty. Blanks around a piece are kept.
TEST_P(GetValueListTest, SplitsAtEverySeparatorKeepingEmptyPieces) {
    EXPECT_EQ(Split(GetParam().text), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetValueListTest,
    testing::Values(SplitCase{u"", {}}, SplitCase{u"人工费", {u"人工费"}},
                    SplitCase{u"a;b", {u"a", u"b"}}, SplitCase{u"a;;b;", {u"a", u"", u"b", u""}},
                    SplitCase{u";", {u"", u""}}, SplitCase{u";a", {u"", u"a"}},
                    SplitCase{u" 综合 工日 ; 机械台班", {u" 综合 工日 ", u" 机械台班"}},
                    SplitCase{u"a；b", {u"a；b"}}));  // the full-width semicolon is no separator

// The array is not cleared first, so a caller that reuses one finds the old pieces before the new
// ones.
TEST(GetValueListTest, AppendsAfterWhatTheArrayHeld) {
    CSimpleArray<CString> pieces;
    pieces.Add(u"x");
    CKaToolkit::GetValueList(u"a,b", pieces, u',');
    ASSERT_EQ(pieces.GetSize(), 3);
    EXPECT_EQ(pieces[0], u"x");
    EXPECT_EQ(pieces[1], u"a");
    EXPECT_EQ(pieces[2], u"b");
}

TEST(DBCtoSBCTest, TurnsFullWidthFormsAndIdeographicSpaceIntoAscii) {
    std::u16string fullWidth;
    std::u16string ascii;
    for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
        fullWidth += c;
        // U+FF21, the full-width A, lies 0x20 above U+FF01, and u'!' + 0x20 is 0x41, the ASCII A.
        // The last one, U+FF5E, gives u'~'.
        ascii += static_cast<char16_t>(c - 0xFF01 + u'!');
    }
    EXPECT_EQ(CKaToolkit::DBCtoSBC(CString(fullWidth)).str(), ascii);
    // The ideographic space lies outside that run and does not share its offset, so it needs a
    // conversion of its own.
    EXPECT_EQ(CKaToolkit::DBCtoSBC(u"\u3000").str(), u" ");
}

TEST(DBCtoSBCTest, LeavesEverythingElseUnchanged) {
    // Neighbours of the converted ranges, CJK text, ASCII and a surrogate pair.
    const std::u16string text = u"\uFF00\uFF5F\uFFE5\u3001\u2FFF\u3001人工;a Z~\U0001F600";
    EXPECT_EQ(CKaToolkit::DBCtoSBC(CString(text)).str(), text);
    EXPECT_EQ(CKaToolkit::DBCtoSBC(u"").str(), u"");
    // The full-width semicolon becomes u';' here, so a text converted first is cut by GetValueList
    // where the raw text is not.
    EXPECT_EQ(CKaToolkit::DBCtoSBC(u"Ｃ３０混凝土；Ｍ５砂浆").str(), u"C30混凝土;M5砂浆");
}

struct NumberCase {
    const char16_t* text;
    double value;
};

class StringToDoubleTest : public testing::TestWithParam<NumberCase> {};

// Whatever follows the number is ignored, and a text without one gives 0, so the result alone
// cannot tell "abc" from "0".
TEST_P(StringToDoubleTest, ReadsTheLongestNumberPrefix) {
    EXPECT_EQ(CKaToolkit::StringToDouble(GetParam().text), GetParam().value)
        << CString(GetParam().text).ToUtf8();
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Digits may be missing on one side of the point. The row with the long fraction writes out the
// double nearest to 0.1 and must give that same double; the last row is the largest finite double.
INSTANTIATE_TEST_SUITE_P(
    Plain, StringToDoubleTest,
    testing::Values(NumberCase{u"0", 0}, NumberCase{u"12", 12}, NumberCase{u"12.5", 12.5},
                    NumberCase{u"00012.500", 12.5}, NumberCase{u"+5", 5}, NumberCase{u"-5", -5},
                    NumberCase{u".5", 0.5}, NumberCase{u"5.", 5}, NumberCase{u"-.5e1", -5},
                    NumberCase{u"5.e2", 500}, NumberCase{u"1E3", 1000}, NumberCase{u"1e+3", 1000},
                    NumberCase{u"1e-3", 0.001}, NumberCase{u"0.1", 0.1},
                    NumberCase{u"0.1000000000000000055511151231257827", 0.1},
                    NumberCase{u"1.7976931348623157e308", 1.7976931348623157e308}));

INSTANTIATE_TEST_SUITE_P(
    LeadingWhiteSpace, StringToDoubleTest,
    testing::Values(NumberCase{u" \t\n\v\f\r12", 12}, NumberCase{u"  -3", -3},
                    NumberCase{u"\u30003", 0},  // ideographic space is not skipped
                    NumberCase{u"\u00A03", 0},  // nor is the no-break space
                    NumberCase{u" - 5", 0}));   // no blank between sign and digits

// An exponent counts only if it has digits: "1e+" falls back to 1, and "1e3.5" ends at the point
// and gives 1000. "0x1A" ends at the x.
INSTANTIATE_TEST_SUITE_P(Prefixes, StringToDoubleTest,
                         testing::Values(NumberCase{u"1e", 1}, NumberCase{u"1e+", 1},
                                         NumberCase{u"1E-", 1}, NumberCase{u"2ex", 2},
                                         NumberCase{u"12abc", 12}, NumberCase{u"1.2.3", 1.2},
                                         NumberCase{u"1e3.5", 1000}, NumberCase{u"12 34", 12},
                                         NumberCase{u"1,5", 1}, NumberCase{u"0x1A", 0},
                                         NumberCase{u"3元/m3", 3}));

// The words inf and nan, which strtod would accept, are no numbers here, and "-.e1" has no digit
// before its exponent.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, StringToDoubleTest,
    testing::Values(NumberCase{u"", 0}, NumberCase{u"   ", 0}, NumberCase{u"abc", 0},
                    NumberCase{u".", 0}, NumberCase{u"-.e1", 0}, NumberCase{u"+", 0},
                    NumberCase{u"+-5", 0}, NumberCase{u"e5", 0}, NumberCase{u"inf", 0},
                    NumberCase{u"-infinity", 0}, NumberCase{u"nan", 0},
                    NumberCase{u"１２", 0}));  // full-width digits are no digits

// The longest exponents do not fit a 64-bit integer, so they must not wrap round to small ones. A
// zero before the exponent stays 0 however large the exponent is.
INSTANTIATE_TEST_SUITE_P(OutOfRange, StringToDoubleTest,
                         testing::Values(NumberCase{u"1e400", kInf}, NumberCase{u"-1e400", -kInf},
                                         NumberCase{u"1e99999999999999999999999", kInf},
                                         NumberCase{u"1e-400", 0},
                                         NumberCase{u"-1e-99999999999999999999999", 0},
                                         NumberCase{u"0e99999999999999999999999", 0}));

TEST(StringToDoubleTest, ZeroHasNoSign) {
    EXPECT_FALSE(std::signbit(CKaToolkit::StringToDouble(u"-0")));
    EXPECT_FALSE(std::signbit(CKaToolkit::StringToDouble(u"-1e-400")));
}

// Leading zeros must not use up the room for significant digits. In the second text the 1 stands
// at decimal place 401, and e401 brings it back to 1. Reading the fraction as a double before
// applying the exponent would give 0.
TEST(StringToDoubleTest, ReadsLongDigitRuns) {
    EXPECT_EQ(CKaToolkit::StringToDouble(CString(std::u16string(400, u'0') + u"7.25")), 7.25);
    EXPECT_EQ(CKaToolkit::StringToDouble(u"0." + CString(std::u16string(400, u'0')) + u"1e401"),
              1.0);
}

struct RoundCase {
    const char16_t* text;
    int places;
    double value;
};

class StringToDoubleExTest : public testing::TestWithParam<RoundCase> {};

// The decimal text is rounded, not the double read from it: the double nearest to 2.675 lies
// slightly below it and would round to 2.67 instead of 2.68.
TEST_P(StringToDoubleExTest, RoundsTheWrittenValueHalfAwayFromZero) {
    EXPECT_EQ(CKaToolkit::StringToDoubleEx(GetParam().text, GetParam().places), GetParam().value)
        << CString(GetParam().text).ToUtf8() << " to " << GetParam().places;
}

// Negative places round left of the point: 1250 to -2 gives 1300. 0.12345678904999 must be rounded
// in one step, since going through 11 places gives 0.12345678905 and then wrongly rounds up. The
// exponent applies first: 12.345e-1 is 1.2345, hence 1.23.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringToDoubleExTest,
    testing::Values(
        // Values whose nearest double lies below the written half.
        RoundCase{u"2.675", 2, 2.68}, RoundCase{u"-2.675", 2, -2.68}, RoundCase{u"1.005", 2, 1.01},
        RoundCase{u"0.125", 2, 0.13}, RoundCase{u"2.5", 0, 3}, RoundCase{u"-2.5", 0, -3},
        RoundCase{u"2.4999", 0, 2}, RoundCase{u"0.12345678905", 10, 0.1234567891},
        RoundCase{u"0.12345678904999", 10, 0.1234567890}, RoundCase{u"9.99999999995", 10, 10},
        RoundCase{u"-9.99999999995", 10, -10}, RoundCase{u"1.5", 10, 1.5},
        RoundCase{u"1.5e3", 10, 1500}, RoundCase{u"1e-11", 10, 0}, RoundCase{u"5e-11", 10, 1e-10},
        RoundCase{u"4.9e-11", 10, 0}, RoundCase{u"0.000005", 5, 0.00001},
        RoundCase{u" 12.345e-1", 2, 1.23}, RoundCase{u"1250", -2, 1300},
        RoundCase{u"1249", -2, 1200}, RoundCase{u"", 10, 0}, RoundCase{u"abc", 10, 0},
        RoundCase{u"1e400", 10, kInf}, RoundCase{u"1e-99999999999999999999", 10, 0}));

TEST(StringToDoubleExTest, ZeroAfterRoundingHasNoSign) {
    EXPECT_FALSE(std::signbit(CKaToolkit::StringToDoubleEx(u"-0.0001", 2)));
}

}  // namespace
