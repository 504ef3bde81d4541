// The UTF-8 appender of the entry collector against the string library's
// conversion, and the text blocks that keep what it writes.

#include <atl/CString.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/kasysconfig/origin/TextBlocks.h"

namespace kasys::tool {
namespace {

// ASCII runs of every length around the eight units read at a time, each
// followed by a character of two, of three and of four bytes, and by lone
// surrogates in every place: at the start, the end, before ASCII, twice.
std::vector<std::u16string> Utf16Cases() {
    std::vector<std::u16string> cases = {
        u"",
        u"a",
        u"价格",
        u"\u00e9\u07ff\u0800\uffff",
        u"\U00010000\U0010FFFF",
        u"\xD800",
        u"\xDC00",
        u"\xD800\xD800\xDC00",
        u"a\xDBFFz",
        u"\xDC00\xD800",
        u"abc\xD83D",
        u"热轧 HRB400\U0001F600x",
    };
    for (std::size_t run = 0; run <= 17; ++run) {
        for (const std::u16string tail : {u"\u00e9", u"价", u"\U0001F600", u"\xD801", u"\xDC01"}) {
            cases.push_back(std::u16string(run, u'a') + tail + std::u16string(run, u'b'));
            cases.push_back(tail + std::u16string(run, u'c'));
        }
    }
    return cases;
}

TEST(AppendUtf8, WritesWhatTheStringLibraryWritesAfterWhatTheTextHeld) {
    for (const std::u16string& units : Utf16Cases()) {
        std::string out = "前";
        AppendUtf8(out, units);
        EXPECT_EQ(out, "前" + CString(units.c_str()).ToUtf8())
            << "of " << units.size() << " units, first " << (units.empty() ? 0 : +units[0]);
    }
}

TEST(AppendUtf8, WritesTheBytesOfEachRangeAndAReplacementForALoneSurrogate) {
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"A\u00e9", "A\xC3\xA9"},
        {u"\u4ef7", "\xE4\xBB\xB7"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\xD800"
         u"A",
         "\xEF\xBF\xBD"
         "A"},
        {u"abcd\xDC00", "abcd\xEF\xBF\xBD"},
    };
    for (const auto& [units, bytes] : cases) {
        std::string out;
        AppendUtf8(out, units);
        EXPECT_EQ(out, bytes) << bytes;
    }
}

TEST(TextBlocks, KeepsEachStoredTextInPlaceWhileMoreBlocksAreTaken) {
    TextBlocks blocks;
    std::vector<std::pair<std::string_view, std::string>> stored;
    // More than a block in all, and one text larger than a block.
    for (std::size_t index = 0; index < 3000; ++index) {
        const std::string text(index % 997 + 1, static_cast<char>('a' + index % 26));
        stored.emplace_back(blocks.Store(text), text);
    }
    const std::string large((std::size_t{1} << 20) + 5, 'z');
    stored.emplace_back(blocks.Store(large), large);
    for (const auto& [view, text] : stored)
        ASSERT_EQ(view, text);
    EXPECT_TRUE(blocks.Store("").empty());
}

}  // namespace
}  // namespace kasys::tool
