// Counting pieces and comparing texts.

#include <gtest/gtest.h>

#include <string>

#include "loom/commkit/StringToolkit.h"

namespace {

using loom::commkit::CStringToolkit;
using loom::commkit::DataConvert;

struct CountCase {
    std::u16string text;
    char16_t separator;
    int pieces;
};

// An empty text counts as one piece, whereas CKaToolkit::GetValueList gives none for it, so the
// two cannot be used to check each other there. The full-width comma works as a separator like any
// other character.
TEST(CountWord, IsOneMoreThanTheNumberOfSeparators) {
    const CountCase cases[] = {
        {u"", u',', 1},      {u"a", u',', 1},        {u"a,b", u',', 2},
        {u",,", u',', 3},    {u"m3,m2,t,", u',', 4}, {u"立方米，平方米", u'，', 2},
        {u"a;b,c", u';', 2}, {u"a;b,c", u',', 2},    {u",", u',', 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStringToolkit::CountWord(CString(c.text), c.separator), c.pieces)
            << CString(c.text).ToUtf8();
    }
}

struct EqualCase {
    const char16_t* a;
    const char16_t* b;
    bool equal;
};

TEST(StringEqual, ComparesExactly) {
    const EqualCase cases[] = {
        {u"人工费", u"人工费", true}, {u"", u"", true},           {nullptr, u"", true},
        {nullptr, nullptr, true},     {u"Abc", u"abc", false},    {u"abc", u"abc ", false},
        {u" abc", u"abc", false},     {u"ａｂｃ", u"abc", false},  // no width folding
        {u"abc", u"ab", false},       {nullptr, u"a", false},
    };
    // Each pair is compared both ways round, so a null pointer is tried on either side. Null
    // equals null and the empty text, but nothing longer.
    for (const auto& c : cases) {
        EXPECT_EQ(DataConvert::StringEqual(c.a, c.b), c.equal);
        EXPECT_EQ(DataConvert::StringEqual(c.b, c.a), c.equal);
    }
}

}  // namespace
