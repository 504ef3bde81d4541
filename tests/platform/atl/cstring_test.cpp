/*
 * Checks CString and the free functions for UTF-8 and UTF-16 beside it against fixed inputs and
 * exact results. The first half drives the conversions: well-formed text goes through FromUtf8 and
 * ToUtf8 both ways, while malformed bytes and lone surrogates go one way, since a replacement
 * character cannot give back what it stood for. DecodeUtf8To is then compared with FromUtf8 and
 * run at shifting offsets in ASCII text. The rest covers editing, searching, slicing and
 * comparing, then the escaping of text for display and the code point helpers. Most checks are
 * tables of cases fed to one parameterized body, so a new case is usually one more row.
 */
#include <atl/CString.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A std::u16string and not a bare literal, so that the tables can join it with + to literals and
// to itself; two literals cannot be added.
const std::u16string kFFFD = u"\uFFFD";

// One text in both encodings. Both fields must be well formed, because each is converted and
// compared with the other.
struct Utf8Case {
    std::string utf8;
    std::u16string utf16;
};

class Utf8RoundTripTest : public testing::TestWithParam<Utf8Case> {};

// The two directions are checked apart, each from the expected value and not from the other's
// result, so that two errors that cancel out still show. For U+1F600 the bytes F0 9F 98 80 must
// give the units D83D DE00, and those units the same four bytes.
TEST_P(Utf8RoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(CString::FromUtf8(GetParam().utf8).str(), GetParam().utf16);
    EXPECT_EQ(CString(GetParam().utf16).ToUtf8(), GetParam().utf8);
}

// The rows take sequences of one to four bytes and the highest code point of all. U+FFFF is a
// noncharacter but still valid UTF-8, so it must pass unchanged and not become U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8RoundTripTest,
    testing::Values(Utf8Case{"", u""}, Utf8Case{"m3", u"m3"},
                    Utf8Case{"\xC2\xB2", u"\u00B2"},                // two bytes
                    Utf8Case{"\xE4\xBA\xBA\xE5\xB7\xA5", u"人工"},  // three bytes
                    Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"},    // surrogate pair
                    Utf8Case{"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},    // last code point
                    Utf8Case{"\xEF\xBF\xBF", u"\uFFFF"},
                    Utf8Case{"a\xF0\xA0\x80\x80z", u"a\U00020000z"}));  // CJK extension B

// Short texts are decoded in a buffer of 256 code units and long ones in
// place: texts on either side of that size, with a character that straddles it.
TEST(Utf8RoundTripTest, TextsOfEveryLengthAroundTheBufferSize) {
    // With 254 letters 人 is unit 254 and the surrogate pair takes units 255 and 256, so the pair
    // lies across the end of the first 256 units. The lengths around it put 人 or neither character
    // there.
    for (std::size_t ascii = 250; ascii <= 260; ++ascii) {
        const std::string utf8 = std::string(ascii, 'a') + "\xE4\xBA\xBA" + "\xF0\x9F\x98\x80";
        const std::u16string utf16 = std::u16string(ascii, u'a') + u"人\U0001F600";
        EXPECT_EQ(CString::FromUtf8(utf8).str(), utf16) << ascii;
        // A lead byte with nothing after it adds exactly one U+FFFD, at whatever length the text
        // ends.
        EXPECT_EQ(CString::FromUtf8(utf8 + "\xE4").str(), utf16 + kFFFD) << ascii;
    }
}

// The name only labels a failure, where the bytes themselves would be hard to read.
struct InvalidUtf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class InvalidUtf8Test : public testing::TestWithParam<InvalidUtf8Case> {};

// Checked in one direction only: ToUtf8 would write EF BF BD for each U+FFFD and not the bytes
// that were read.
TEST_P(InvalidUtf8Test, BecomesReplacementCharacters) {
    EXPECT_EQ(CString::FromUtf8(GetParam().utf8).str(), GetParam().utf16) << GetParam().name;
}

// F4 allows only 80 to 8F as its second byte, so in F4 90 80 80 no byte joins another and four
// U+FFFD result. F0 9F 98 is a valid beginning, so its three bytes together give one. Some
// literals are split before a or b because a hexadecimal escape takes every hex digit after it:
// \xAFb would be read as one number. An x needs no split.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidUtf8Test,
    testing::Values(
        InvalidUtf8Case{"overlong slash",
                        "a\xC0\xAF"
                        "b",
                        u"a" + kFFFD + kFFFD + u"b"},
        InvalidUtf8Case{"lone continuation", "\x80x", kFFFD + u"x"},
        InvalidUtf8Case{"truncated at end", "x\xE4\xBA", u"x" + kFFFD},
        InvalidUtf8Case{"truncated before ASCII",
                        "\xE4\xBA"
                        "a",
                        kFFFD + u"a"},
        InvalidUtf8Case{"truncated before lead", "\xE4\xE4\xBA\xBA", kFFFD + u"人"},
        InvalidUtf8Case{"invalid lead", "\xFF\xF5", kFFFD + kFFFD},
        // One U+FFFD per maximal subpart: a byte that cannot continue
        // the sequence begun is not consumed by it.
        InvalidUtf8Case{"beyond U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
        InvalidUtf8Case{"overlong three-byte", "\xE0\x80\xAFx", kFFFD + kFFFD + kFFFD + u"x"},
        InvalidUtf8Case{"overlong four-byte", "\xF0\x80\x80\xAFx",
                        kFFFD + kFFFD + kFFFD + kFFFD + u"x"},
        InvalidUtf8Case{"encoded high surrogate", "\xED\xA0\x80x", kFFFD + kFFFD + kFFFD + u"x"},
        InvalidUtf8Case{"encoded low surrogate", "\xED\xBF\xBFx", kFFFD + kFFFD + kFFFD + u"x"},
        InvalidUtf8Case{"three-byte lead cut by a bad second byte", "\xE4\x41", kFFFD + u"A"},
        InvalidUtf8Case{"four-byte lead cut after two bytes", "\xF0\x9F\x98x", kFFFD + u"x"}));

// Decoding that keeps lone surrogates takes the three-byte form of each
// surrogate as that code unit and decodes everything else as FromUtf8 does.
TEST(Utf8DecodeTest, KeepingLoneSurrogatesChangesOnlyTheirForm) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"\xED\xA0\x80x", u"\xD800x"},
        {"\xED\xBF\xBF", u"\xDFFF"},
        {"\xED\xA0\x80\xED\xB0\x80", u"\xD800\xDC00"},  // a pair stays two units
        {"\xED\x9F\xBF", u"\uD7FF"},                    // no surrogate
        {"\xE4\xBA\xED\xA0\x80", kFFFD + u"\xD800"},    // cut sequence before it
        {"\xED\xA0", kFFFD + kFFFD},                    // cut surrogate form
        {"\xED\xA0x", kFFFD + kFFFD + u"x"},
    };
    for (const auto& [utf8, kept] : cases) {
        // One unit per byte is room enough: sequences of one to three bytes give one unit, four
        // bytes give two, and a malformed byte gives at most one U+FFFD. The returned count then
        // cuts the string to what was written.
        std::u16string out(utf8.size(), u'\0');
        out.resize(CString::DecodeUtf8To(utf8, out.data(), CString::LoneSurrogates::kKeep));
        EXPECT_EQ(out, kept);
        // The resize above may have shortened the string, so it is brought back to full size
        // before the second decoding. Without a mode argument the result must equal that of
        // FromUtf8.
        out.assign(utf8.size(), u'\0');
        out.resize(CString::DecodeUtf8To(utf8, out.data()));
        EXPECT_EQ(out, CString::FromUtf8(utf8).str());
    }
}

// Every kind of sequence, after and before ASCII runs of every length up to
// two words, decodes as on its own, with and without the lone surrogates kept.
TEST(Utf8DecodeTest, SequencesDecodeAlikeAtEveryPlaceInAsciiRuns) {
    // The two expected texts differ only for pieces that hold the three-byte form of a surrogate.
    struct Piece {
        std::string utf8;
        std::u16string decoded;
        std::u16string kept;  // with LoneSurrogates::kKeep
    };
    // The empty piece leaves a plain ASCII run of 0 to 26 letters. The cut pieces check that a
    // sequence broken off by a letter, or by the end of the text, does not swallow what follows.
    const Piece pieces[] = {
        {"", u"", u""},
        {"\xE4\xBA\xBA\xE5\xB7\xA5", u"人工", u"人工"},
        {"\xC2\xB2", u"\u00B2", u"\u00B2"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", u"\U0001F600"},
        {"\xE0\xA4\x85\xE4\xBA\xBA", u"\u0905人", u"\u0905人"},
        {"\xE4\xBA", kFFFD, kFFFD},
        {"\xE4\xBA\xBA\xE4\xBA", u"人" + kFFFD, u"人" + kFFFD},
        {"\x80", kFFFD, kFFFD},
        {"\xED\xA0\x80", kFFFD + kFFFD + kFFFD, u"\xD800"},
        {"\xE4\xBA\xBA\xED\xBF\xBF", u"人" + kFFFD + kFFFD + kFFFD, u"人\xDFFF"},
    };
    for (const Piece& piece : pieces) {
        // 17 is one more than two words of eight bytes and 9 one more than one, so a piece begins
        // at each offset within a word and is followed by less than a word, exactly one, or more.
        // With no letters after it the piece ends the input.
        for (std::size_t before = 0; before <= 17; ++before) {
            for (std::size_t after = 0; after <= 9; ++after) {
                const std::string utf8 =
                    std::string(before, 'a') + piece.utf8 + std::string(after, 'z');
                // The expected texts are passed by pointer so that the pairs do not copy the
                // strings on each of the many rounds.
                for (const auto& [surrogates, middle] :
                     {std::pair{CString::LoneSurrogates::kReplace, &piece.decoded},
                      std::pair{CString::LoneSurrogates::kKeep, &piece.kept}}) {
                    // The room can be used up entirely: ED A0 80 between 17 and 9 letters is 29
                    // bytes, and with replacement it decodes to 29 units.
                    std::u16string out(utf8.size(), u'\0');
                    out.resize(CString::DecodeUtf8To(utf8, out.data(), surrogates));
                    EXPECT_EQ(out,
                              std::u16string(before, u'a') + *middle + std::u16string(after, u'z'))
                        << before << " " << after;
                }
            }
        }
    }
}

// UTF-16 that is not well formed, with the UTF-8 expected from it.
struct LoneSurrogateCase {
    std::u16string utf16;
    std::string utf8;
};

class LoneSurrogateTest : public testing::TestWithParam<LoneSurrogateCase> {};

// Only ToUtf8 is checked, as reading EF BF BD back gives U+FFFD and not the surrogate.
TEST_P(LoneSurrogateTest, BecomesReplacementCharacterInUtf8) {
    EXPECT_EQ(CString(GetParam().utf16).ToUtf8(), GetParam().utf8);
}

// A high surrogate counts as lone unless a low one comes right after it. In D83D D83D DE00 the
// first unit is therefore replaced, while the second pairs with DE00 and gives F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoneSurrogateTest,
    testing::Values(LoneSurrogateCase{u"\xD800", "\xEF\xBF\xBD"},
                    LoneSurrogateCase{u"a\xD83D", "a\xEF\xBF\xBD"},
                    LoneSurrogateCase{u"\xDC00z", "\xEF\xBF\xBDz"},
                    LoneSurrogateCase{u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    LoneSurrogateCase{u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"}));

// The count is what Replace returns, the number of occurrences replaced and not the change in
// length.
struct ReplaceCase {
    std::u16string text;
    std::u16string from;
    std::u16string to;
    std::u16string result;
    int count;
};

class ReplaceTest : public testing::TestWithParam<ReplaceCase> {};

// Replace changes the text in place, so the returned count and the text left behind are checked
// separately.
TEST_P(ReplaceTest, ReplacesEveryOccurrenceLeftToRight) {
    CString text(GetParam().text);
    EXPECT_EQ(text.Replace(GetParam().from, GetParam().to), GetParam().count);
    EXPECT_EQ(text.str(), GetParam().result);
}

// The search goes on behind what was matched and inserted. In "aaa" the pattern "aa" matches at 0
// and the single a left over stays, giving "ba" and 1. In "abab" each a becomes "aa" without the
// new letters being matched again, which would never end. An empty pattern matches nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTest,
                         testing::Values(ReplaceCase{u"aaa", u"aa", u"b", u"ba", 1},  // no overlap
                                         ReplaceCase{u"aaaa", u"aa", u"b", u"bb", 2},
                                         ReplaceCase{u"abab", u"a", u"aa", u"aabaab",
                                                     2},  // goes on after the insert
                                         ReplaceCase{u"xax", u"a", u"bab", u"xbabx", 1},
                                         ReplaceCase{u"ab", u"b", u"bb", u"abb", 1},
                                         ReplaceCase{u"m2", u"", u"x", u"m2", 0},  // empty pattern
                                         ReplaceCase{u"立方米", u"立方米", u"m3", u"m3", 1},
                                         ReplaceCase{u"a-b-c", u"-", u"", u"abc", 2},
                                         ReplaceCase{u"abc", u"d", u"x", u"abc", 0},
                                         ReplaceCase{u"", u"a", u"b", u"", 0}));

// The three spaces stand at the start, in the middle and at the end, so Remove is not a trim. A
// second call finds none and returns 0.
TEST(CStringTest, RemoveDropsEveryOccurrence) {
    CString text(u" 综合 工日 ");
    EXPECT_EQ(text.Remove(u' '), 3);
    EXPECT_EQ(text, u"综合工日");
    EXPECT_EQ(text.Remove(u' '), 0);
    // The ideographic space U+3000 is another code unit than U+0020 and is not treated as one.
    CString ideographic(u"综合\u3000工日");
    EXPECT_EQ(ideographic.Remove(u' '), 0);
}

// Space and the characters \t, \n, \v, \f and \r are cut from the ends, and a space inside the
// text stays. U+3000 and U+00A0 count as text here, so names padded with them keep them.
TEST(CStringTest, TrimRemovesTheCLocaleWhiteSpaceOnly) {
    CString text(u" \t\n\v\f\r 人工 费\r\n ");
    EXPECT_EQ(text.Trim(), u"人工 费");
    CString wide(u"\u3000人工\u00A0");
    EXPECT_EQ(wide.Trim(), u"\u3000人工\u00A0");
    CString left(u"  a  ");
    EXPECT_EQ(left.TrimLeft(), u"a  ");
    CString right(u"  a  ");
    EXPECT_EQ(right.TrimRight(), u"  a");
    CString blank(u" \t ");
    EXPECT_EQ(blank.Trim(), u"");
}

// Only a to z change: the m before ³ becomes M, while é, ß and the full-width ｚ stay, although
// Unicode has capitals for some of them.
TEST(CStringTest, MakeUpperChangesOnlyAsciiLetters) {
    CString text(u"azAZ09_m³éß综ｚ");
    EXPECT_EQ(text.MakeUpper(), u"AZAZ09_M³éß综ｚ");
}

// Positions count code units from 0, and -1 means not found. From 4 on only "3" is left of the
// text, so "m3" is no longer there.
TEST(CStringTest, FindGivesTheFirstPositionAtOrAfterStart) {
    const CString text(u"m3/m3");
    EXPECT_EQ(text.Find(u"m3"), 0);
    EXPECT_EQ(text.Find(u"m3", 1), 3);
    EXPECT_EQ(text.Find(u"m3", 4), -1);
    EXPECT_EQ(text.Find(u"M3"), -1);
    EXPECT_EQ(text.Find(u'/'), 2);
    EXPECT_EQ(text.Find(u'/', 3), -1);
    // A negative start finds nothing; it is not taken as 0, unlike the negative start of Mid.
    EXPECT_EQ(text.Find(u"m3", -1), -1);
    EXPECT_EQ(text.Find(u'm', 6), -1);
    // An empty pattern is found at the start position itself, up to and including the end of the
    // text at 5, but not beyond it.
    EXPECT_EQ(text.Find(u"", 5), 5);
    EXPECT_EQ(text.Find(u"", 6), -1);
}

// The slice is a plain function pointer, to which lambdas without captures convert, so one table
// can hold calls of different methods with different arguments.
struct SliceCase {
    const char* name;
    CString (*slice)(const CString&);
    std::u16string result;
};

class SliceTest : public testing::TestWithParam<SliceCase> {};

TEST_P(SliceTest, StaysWithinTheText) {
    EXPECT_EQ(GetParam().slice(CString(u"abcde")).str(), GetParam().result) << GetParam().name;
}

// Out-of-range arguments are clipped and never fail. A negative count acts as 0, a count past the
// end stops there, a negative start of Mid acts as 0, and a start at or past the end gives an
// empty text. Mid(3,9) on "abcde" thus gives "de".
INSTANTIATE_TEST_SUITE_P(
    Bounds, SliceTest,
    testing::Values(SliceCase{"Left(2)", [](const CString& s) { return s.Left(2); }, u"ab"},
                    SliceCase{"Left(0)", [](const CString& s) { return s.Left(0); }, u""},
                    SliceCase{"Left(-1)", [](const CString& s) { return s.Left(-1); }, u""},
                    SliceCase{"Left(9)", [](const CString& s) { return s.Left(9); }, u"abcde"},
                    SliceCase{"Mid(2)", [](const CString& s) { return s.Mid(2); }, u"cde"},
                    SliceCase{"Mid(-3)", [](const CString& s) { return s.Mid(-3); }, u"abcde"},
                    SliceCase{"Mid(5)", [](const CString& s) { return s.Mid(5); }, u""},
                    SliceCase{"Mid(9)", [](const CString& s) { return s.Mid(9); }, u""},
                    SliceCase{"Mid(1,2)", [](const CString& s) { return s.Mid(1, 2); }, u"bc"},
                    SliceCase{"Mid(3,9)", [](const CString& s) { return s.Mid(3, 9); }, u"de"},
                    SliceCase{"Mid(1,0)", [](const CString& s) { return s.Mid(1, 0); }, u""},
                    SliceCase{"Mid(1,-2)", [](const CString& s) { return s.Mid(1, -2); }, u""},
                    SliceCase{"Right(2)", [](const CString& s) { return s.Right(2); }, u"de"},
                    SliceCase{"Right(0)", [](const CString& s) { return s.Right(0); }, u""},
                    SliceCase{"Right(-1)", [](const CString& s) { return s.Right(-1); }, u""},
                    SliceCase{"Right(9)", [](const CString& s) { return s.Right(9); }, u"abcde"}));

// A null pointer acts as an empty text when constructing, comparing and appending. The casts give
// the null the type const char16_t*, so that these forms are the ones called.
TEST(CStringTest, NullPointerReadsAsEmpty) {
    const CString text(static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(text == static_cast<const char16_t*>(nullptr));
    CString sum(u"a");
    sum += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(sum, u"a");
}

// Only the sign of the result is relied on, not its size. A text that is the beginning of another
// sorts before it.
TEST(CStringTest, ComparesCodeUnitsOrdinally) {
    EXPECT_LT(CString(u"A").Compare(u"a"), 0);
    EXPECT_LT(CString(u"a").Compare(u"ab"), 0);
    EXPECT_EQ(CString(u"人工").Compare(u"人工"), 0);
    // U+FF5A sorts after U+D83D: code units, not code points.
    EXPECT_GT(CString(u"\uFF5A").Compare(CString(u"\U0001F600")), 0);
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct PrintableCase {
    const char* label;
    std::string utf8;
    bool wellFormed;
    std::string printable;
};

class PrintableUtf8Test : public testing::TestWithParam<PrintableCase> {};

// The two answers are independent: a control character is well-formed UTF-8 and is still escaped.
TEST_P(PrintableUtf8Test, EscapesControlsAndMalformedBytes) {
    EXPECT_EQ(IsUtf8(GetParam().utf8), GetParam().wellFormed);
    EXPECT_EQ(PrintableUtf8(GetParam().utf8), GetParam().printable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableUtf8Test,
    testing::Values(
        PrintableCase{"Empty", "", true, ""},
        PrintableCase{"Plain", "caf\xC3\xA9 \xE6\x9D\x90", true, "caf\xC3\xA9 \xE6\x9D\x90"},
        PrintableCase{"FourBytes", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        PrintableCase{"ReplacementCharacterAsWritten", "\xEF\xBF\xBD", true, "\xEF\xBF\xBD"},
        PrintableCase{"Escape", "a\x1B[31mb", true, "a\\x1B[31mb"},
        PrintableCase{"BellAndDelete", "\x07\x7F", true, "\\x07\\x7F"},
        PrintableCase{"Nul", std::string("a\0b", 3), true, "a\\x00b"},
        PrintableCase{"CarriageReturn", "a\rb", true, "a\\x0Db"},
        PrintableCase{"C1Control", "\xC2\x9B", true, "\\u009B"},
        PrintableCase{"LoneLatin1Byte", "caf\xE9", false, "caf\\xE9"},
        PrintableCase{"Overlong", "\xC0\xAF", false, "\\xC0\\xAF"},
        PrintableCase{"Surrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
        PrintableCase{"CutShort", "\xE6\x9D", false, "\\xE6\\x9D"},
        PrintableCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"}),
    [](const testing::TestParamInfo<PrintableCase>& info) { return info.param.label; });

// A surrogate pair is one code point; a lone surrogate, high or low, at the
// end or before anything but a low one, is its own code unit.
TEST(NextUtf16CodePoint, ReadsPairsAsOneAndLoneSurrogatesAsThemselves) {
    // Lone surrogates are expected as numbers because a character literal cannot name them with a
    // universal escape.
    const std::vector<std::pair<std::u16string, std::u32string>> cases = {
        {u"", U""},
        {u"a中", U"a中"},
        {u"\xD83D\xDE00", U"\U0001F600"},
        {u"\xDBFF\xDFFF\xD800\xDC00", U"\U0010FFFF\U00010000"},
        {u"\xD83D", {0xD83D}},
        {u"\xD83Dx", {0xD83D, U'x'}},
        {u"\xD83D\xD83D\xDE00", {0xD83D, 0x1F600}},
        {u"\xDE00\xD83D", {0xDE00, 0xD83D}},
    };
    for (const auto& [units, expected] : cases) {
        std::u32string points;
        const std::u16string_view view(units);
        // NextUtf16CodePoint moves pos itself, by two for a pair and by one otherwise; the loop
        // ends only because each call advances it.
        for (std::size_t pos = 0; pos < view.size();)
            points.push_back(NextUtf16CodePoint(view, pos));
        // ToUtf8 shows each lone surrogate as U+FFFD, so the printed points tell such cases apart
        // better than this text does.
        EXPECT_EQ(points, expected) << CString(units).ToUtf8();
    }
}

// One to four bytes at each boundary; a surrogate code point in three, as
// any other below U+10000.
TEST(AppendUtf8, WritesEachCodePointInTheBytesOfItsRange) {
    // The rows stand on both sides of each change of length: 7FF still fits two bytes as DF BF,
    // and 800 needs three. D800 is written as it is, where CString::ToUtf8 would replace it. The
    // NUL needs a counted string, since "\0" as a literal would read as empty.
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD800, "\xED\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [code, bytes] : cases) {
        // Text already in the string shows that the bytes are added behind it and replace nothing.
        std::string out = "x";
        AppendUtf8(out, code);
        // The cast prints the code point as a decimal number, so D800 appears as 55296.
        EXPECT_EQ(out, "x" + bytes) << static_cast<unsigned>(code);
    }
}

}  // namespace
