// Reading documents in each supported encoding, refusing wrongly encoded ones,
// and the real-world GB2312 feeds.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LoomTestFiles.h"
#include "loom/access/XmlDocument.h"
#include "tests/support/SharedTestData.h"
#include "tests/support/Transcoded.h"

namespace {

using kasys::test::MissingSharedTestData;
using kasys::test::ReadBytes;
using kasys::test::ScratchFolder;
using kasys::test::SharedTestData;
using kasys::test::Utf16Bytes;
using kasys::test::Wide;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::DOC_FORMAT_AUTO;

const std::string kBody =
    "<资源库 名称=\"建筑工程\">\n"
    "  <资源 编号=\"001\" 名称=\"钢筋\" 单位=\"吨\">HRB400螺纹钢</资源>\n"
    "  <资源 编号=\"002\" 名称=\"水泥\" 单位=\"袋\"/>\n"
    "</资源库>\n";

const std::u16string kWideBody =
    u"<资源库 名称=\"建筑工程\">\n"
    u"  <资源 编号=\"001\" 名称=\"钢筋\" 单位=\"吨\">HRB400螺纹钢</资源>\n"
    u"  <资源 编号=\"002\" 名称=\"水泥\" 单位=\"袋\"/>\n"
    u"</资源库>\n";

// The same body in GBK, word by word.
const std::string kZiYuanKu = "\xD7\xCA\xD4\xB4\xBF\xE2";  // 资源库
// The codes are given as bytes because this source holds its text as UTF-8. These four bytes are
// also the start of kZiYuanKu, as the word is in the text.
const std::string kZiYuan = "\xD7\xCA\xD4\xB4";            // 资源
const std::string kMingCheng = "\xC3\xFB\xB3\xC6";         // 名称
const std::string kBianHao = "\xB1\xE0\xBA\xC5";           // 编号
const std::string kDanWei = "\xB5\xA5\xCE\xBB";            // 单位
const std::string kGbkBody =
    "<" + kZiYuanKu + " " + kMingCheng + "=\"\xBD\xA8\xD6\xFE\xB9\xA4\xB3\xCC\">\n" +  // 建筑工程
    "  <" + kZiYuan + " " + kBianHao + "=\"001\" " + kMingCheng +
    "=\"\xB8\xD6\xBD\xEE\" " +                                                      // 钢筋
    kDanWei + "=\"\xB6\xD6\">HRB400\xC2\xDD\xCE\xC6\xB8\xD6</" + kZiYuan + ">\n" +  // 吨, 螺纹钢
    "  <" + kZiYuan + " " + kBianHao + "=\"002\" " + kMingCheng +
    "=\"\xCB\xAE\xC4\xE0\" " +       // 水泥
    kDanWei + "=\"\xB4\xFC\"/>\n" +  // 袋
    "</" + kZiYuanKu + ">\n";

// The closing newline counts: it moves the body down one line, and the tests that work out offsets
// and lines add this string's size to places in the body.
std::string Declaration(const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n";
}

// The label becomes the end of the test's name, so it must be unique in its list and hold nothing
// but ASCII letters, digits and underscores.
struct EncodedFile {
    const char* label;
    std::string bytes;
    int steelLine;  // line of the first <资源>
};

std::vector<EncodedFile> EncodedFiles() {
    const std::u16string wideDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    // steelLine is 3 where a declaration comes first and 2 where it does not. The GBK, GB2312 and
    // GB18030 rows can share one body because its characters have the same codes in all three. The
    // lower-case rows check that the case of the encoding's name does not matter.
    return {
        {"utf8_declared", Declaration("UTF-8") + kBody, 3},
        {"utf8_undeclared", kBody, 2},
        {"utf8_bom", "\xEF\xBB\xBF" + Declaration("utf-8") + kBody, 3},
        {"utf16le", Utf16Bytes(wideDeclaration + kWideBody, false), 3},
        {"utf16be", Utf16Bytes(wideDeclaration + kWideBody, true), 3},
        {"utf16le_undeclared", Utf16Bytes(kWideBody, false), 2},
        {"gbk", Declaration("GBK") + kGbkBody, 3},
        {"gbk_lower_case", Declaration("gbk") + kGbkBody, 3},
        {"gb2312", Declaration("GB2312") + kGbkBody, 3},
        {"gb18030", Declaration("GB18030") + kGbkBody, 3},
    };
}

class EncodingTest : public testing::TestWithParam<EncodedFile> {};

TEST_P(EncodingTest, ReadsChineseNamesValuesAndTexts) {
    ScratchFolder folder;
    CXmlDocument document;
    // A failed load ends the test here, with the loader's own description in the message, as the
    // reads below would then only repeat the failure.
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("资源.xml", GetParam().bytes)), DOC_FORMAT_AUTO),
              1)
        << document.GetLoadResult().description.ToUtf8();

    CXmlElement* root = document.GetElementRoot();
    EXPECT_EQ(root->GetElementName(), u"资源库");
    EXPECT_EQ(root->GetAttrValue(u"名称", u""), u"建筑工程");
    // The line breaks and blanks between the elements are not counted as children. The count is
    // asserted because GetAt(0) and GetAt(1) are used below.
    ASSERT_EQ(root->GetChildElements(1)->GetCount(), 2u);
    CXmlElement* steel = root->GetChildElements(1)->GetAt(0);
    EXPECT_EQ(steel->GetElementName(), u"资源");
    EXPECT_EQ(steel->GetAttrValue(u"名称", u""), u"钢筋");
    EXPECT_EQ(steel->GetAttrValue(u"单位", u""), u"吨");
    EXPECT_EQ(steel->GetText(), u"HRB400螺纹钢");
    EXPECT_EQ(root->GetChildElements(1)->GetAt(1)->GetAttrValue(u"单位", u""), u"袋");
    EXPECT_EQ(steel->GetSourceLine(), GetParam().steelLine);
    // Columns start at 1 and count characters, not bytes: the two blanks before the tag take four
    // bytes in the UTF-16 files, yet the column is 3 there too.
    EXPECT_EQ(steel->GetSourceColumn(), 3);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest, testing::ValuesIn(EncodedFiles()),
                         [](const auto& info) { return std::string(info.param.label); });

// A reader that took the sequence for two-byte codes or plain digits would give other text. The
// real "2" after it shows that reading goes on at the right byte; its literal is split off because
// \x36 followed by 2 would be read as one longer escape.
TEST(Gb18030, ReadsFourByteSequencesWhoseBytesLookLikeDigits) {
    // U+20000 is 95 32 82 36 in GB18030: two of its bytes are the digits "2" and "6".
    const std::string bytes = Declaration("GB18030") +
                              "<a v=\"1\x95\x32\x82\x36"
                              "2\"/>";
    CXmlDocument document;
    ASSERT_EQ(document.LoadBuffer(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(document.GetElementRoot()->GetAttrValue(u"v", u""),
              u"1\U00020000"
              u"2");
}

// Every two-byte code and the four-byte codes of the BMP range, each one that
// iconv accepts, must read as iconv decodes it.
std::string DecodeGb18030(const std::string& bytes);

// Builds one long string of codes with nothing between them, as the lead and second bytes tell how
// long each code is. Candidates are tried in rising order and those iconv refuses are left out.
std::string AcceptedCodes(bool fourBytes) {
    std::string codes;
    auto keep = [&codes](const std::string& code) {
        // DecodeGb18030 gives an empty string for a code iconv refuses, so empty means "leave
        // out".
        if (!DecodeGb18030(code).empty())
            codes += code;
    };
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        // A second byte of 0x30 to 0x39 marks a four-byte code, one from 0x40 up a two-byte code.
        // The range for two bytes is wider than the encoding allows, 0x7F for example, and keep()
        // drops the extras.
        for (int second = fourBytes ? 0x30 : 0x40; second <= (fourBytes ? 0x39 : 0xFE); ++second) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(second)};
            if (!fourBytes) {
                keep(pair);
                continue;
            }
            // The test on lead stands in the loop's condition, so for leads above 0x84 the loop
            // makes no rounds: four-byte codes from there on lie outside the BMP range.
            for (int third = 0x81; third <= 0xFE && lead <= 0x84; ++third) {
                for (int fourth = 0x30; fourth <= 0x39; ++fourth) {
                    keep(pair + static_cast<char>(third) + static_cast<char>(fourth));
                }
            }
        }
    }
    return codes;
}

TEST(Gb18030, ReadsEveryCodeAsIconvDecodesIt) {
    for (bool fourBytes : {false, true}) {
        const std::string codes = AcceptedCodes(fourBytes);
        // Guards against an empty comparison: if iconv failed throughout, both sides would be
        // empty and equal. The size is in bytes, so the bound means over 10000 two-byte codes or
        // over 5000 four-byte ones.
        ASSERT_GT(codes.size(), 20000u);
        // The codes can stand in the attribute unescaped, because none of their bytes is a quote
        // (0x22), an ampersand (0x26) or a less-than sign (0x3C).
        const std::string bytes = Declaration("GB18030") + "<a v=\"" + codes + "\"/>";
        CXmlDocument document;
        ASSERT_EQ(document.LoadBuffer(bytes.data(), bytes.size()), 1)
            << document.GetLoadResult().description.ToUtf8();
        EXPECT_EQ(document.GetElementRoot()->GetAttrValue(u"v", u""),
                  CString::FromUtf8(DecodeGb18030(codes)));
    }
}

struct WrongFile {
    const char* label;
    std::string bytes;
};

// Each row has one reason to be refused. The Latin-1 row is pure ASCII, so just the encoding's
// name can fail it; the two rows with a BOM hold well-formed text that the declaration
// contradicts. substr(2) cuts off the BOM. The rows with a NUL pass their length, 12 and 10 bytes,
// as the string would otherwise end at the NUL.
std::vector<WrongFile> WronglyEncodedFiles() {
    return {
        {"gbk_bytes_declared_utf8", Declaration("UTF-8") + kGbkBody},
        {"gbk_bytes_undeclared", kGbkBody},
        {"unsupported_shift_jis", Declaration("Shift_JIS") + kBody},
        {"unsupported_latin1", Declaration("ISO-8859-1") + "<a/>"},
        {"utf8_bom_declared_gbk", "\xEF\xBB\xBF" + Declaration("GBK") + kBody},
        {"utf16_bom_declared_utf8",
         Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", false)},
        {"utf16_without_bom", Utf16Bytes(u"<a/>", false).substr(2)},
        {"utf16_odd_length", Utf16Bytes(u"<a/>", false) + "x"},
        {"utf16_lone_surrogate", Utf16Bytes(u"<a v=\"\xD800\"/>", true)},
        {"gbk_invalid_trail", Declaration("GBK") + "<a v=\"\x81\x20\"/>"},
        {"gbk_cut_at_end", Declaration("GBK") + "<a/>\n\x81"},
        {"nul_in_utf8", std::string("<a v=\"x\0y\"/>", 12)},
        {"nul_in_gbk", Declaration("GBK") + std::string("<a v=\"\0\"/>", 10)},
    };
}

class WrongEncodingTest : public testing::TestWithParam<WrongFile> {};

TEST_P(WrongEncodingTest, FailsAndLeavesNothingToRead) {
    ScratchFolder folder;
    CXmlDocument document;
    EXPECT_EQ(document.LoadFile(Wide(folder.Write("坏.xml", GetParam().bytes)), DOC_FORMAT_AUTO),
              0);
    EXPECT_FALSE(document.GetLoadResult().ok);
    EXPECT_FALSE(document.GetLoadResult().description.IsEmpty());
    // After a failed load the root can still be asked, and it is bare: nothing read before the bad
    // byte is left in it.
    EXPECT_EQ(document.GetElementRoot()->GetChildElementCount(), 0);
    EXPECT_EQ(document.GetElementRoot()->GetAttrCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(WrongEncodings, WrongEncodingTest,
                         testing::ValuesIn(WronglyEncodedFiles()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WrongEncoding, ReportsWhereTheFirstBadByteIs) {
    // Line 2 holds "<资源库 ..." in GBK: its second byte (CA) cannot follow D7 in UTF-8.
    const std::string bytes = Declaration("UTF-8") + kGbkBody;
    CXmlDocument document;
    ASSERT_EQ(document.LoadBuffer(bytes.data(), bytes.size()), 0);
    // After the declaration, "<" is at +0, D7 at +1 and CA at +2: the offset is that of the byte
    // that breaks the sequence, not of its lead byte.
    EXPECT_EQ(document.GetLoadResult().offset, Declaration("UTF-8").size() + 2);
    EXPECT_EQ(document.GetLoadResult().line, 2);
    EXPECT_EQ(document.GetLoadResult().column, 3);
}

TEST(WrongEncoding, ReportsTheFileOffsetOfABadGbkByte) {
    const std::string prefix = Declaration("GBK") + "<" + kZiYuan + " v=\"";
    const std::string bytes = prefix + "\x81\x20\"/>";
    CXmlDocument document;
    ASSERT_EQ(document.LoadBuffer(bytes.data(), bytes.size()), 0);
    // Here the offset is that of the lead byte 81, counted in the file's own bytes and not in
    // decoded text.
    EXPECT_EQ(document.GetLoadResult().offset, prefix.size());
    EXPECT_EQ(document.GetLoadResult().line, 2);
    // In bytes the column would be 10, as the two Chinese characters take four bytes; the column
    // counts each as one.
    EXPECT_EQ(document.GetLoadResult().column, 8);  // after < 资 源, a blank, v, = and "
}

// Sequences placed at every position of a 16-byte block and across blocks.
struct Utf8Sequence {
    const char* label;
    std::string bytes;
    std::u16string text;  // empty: the sequence is not UTF-8
};

// The valid rows sit at the limits of each length, and the refused ones just past them: E0 A0 80
// is U+0800, the lowest that needs three bytes, while E0 9F BF would be U+07FF, which fits in two.
// ED A0 80 would be U+D800 and F4 90 80 80 would be U+110000.
std::vector<Utf8Sequence> Utf8Sequences() {
    return {
        {"two_bytes_lowest", "\xC2\x80", u"\u0080"},
        {"two_bytes_highest", "\xDF\xBF", u"\u07FF"},
        {"three_bytes_lowest", "\xE0\xA0\x80", u"\u0800"},
        {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", u"中文"},
        {"below_surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"above_surrogates", "\xEE\x80\x80", u"\uE000"},
        {"four_bytes_lowest", "\xF0\x90\x80\x80", u"\U00010000"},
        {"four_bytes_highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"overlong_two", "\xC0\xAF", u""},
        {"overlong_two_high", "\xC1\xBF", u""},
        {"overlong_three", "\xE0\x9F\xBF", u""},
        {"overlong_four", "\xF0\x8F\xBF\xBF", u""},
        {"surrogate", "\xED\xA0\x80", u""},
        {"above_unicode", "\xF4\x90\x80\x80", u""},
        {"lead_f5", "\xF5\x80\x80\x80", u""},
        {"lone_continuation", "\x80", u""},
        {"byte_ff", "\xFF", u""},
        {"cut_three", "\xE4\xB8", u""},
        {"cut_four", "\xF0\x90\x80", u""},
        {"extra_continuation", "\xE4\xB8\xAD\xAD", u""},
    };
}

class Utf8SequenceTest : public testing::TestWithParam<Utf8Sequence> {};

TEST_P(Utf8SequenceTest, IsReadOrRefusedAtEveryPosition) {
    const Utf8Sequence& sequence = GetParam();
    // The text before the value is 6 bytes, so the sequence starts at offsets 6 to 45, which
    // covers each place in a 16-byte block at least twice. With shift 9 its first byte is at
    // offset 15 and the rest falls in the next block.
    for (std::size_t shift = 0; shift < 40; ++shift) {
        const std::string bytes = "<a v=\"" + std::string(shift, 'x') + sequence.bytes + "\"/>";
        CXmlDocument document;
        const int loaded = document.LoadBuffer(bytes.data(), bytes.size());
        // In the cut rows a quote follows the sequence, so they test a missing continuation byte
        // inside the file; the end of the file has its own test below.
        ASSERT_EQ(loaded, sequence.text.empty() ? 0 : 1) << "shift " << shift;
        if (loaded) {
            EXPECT_EQ(document.GetElementRoot()->GetAttrValue(u"v", u""),
                      std::u16string(shift, u'x') + sequence.text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8SequenceTest, testing::ValuesIn(Utf8Sequences()),
                         [](const auto& info) { return std::string(info.param.label); });

// The root element is complete, so the two bytes left over are the sole reason to refuse. The
// shifts give file lengths from 6 to 25 bytes, among them exactly 16.
TEST(Utf8, RefusesASequenceCutOffAtTheEndOfTheFile) {
    for (std::size_t shift = 0; shift < 20; ++shift) {
        const std::string bytes = "<a/>" + std::string(shift, ' ') + "\xE4\xB8";
        CXmlDocument document;
        EXPECT_EQ(document.LoadBuffer(bytes.data(), bytes.size()), 0) << "shift " << shift;
    }
}

// The feeds are real GB2312 documents. The expected titles come from decoding
// the raw file with iconv here and cutting the text between the title tags.
std::string DecodeGb18030(const std::string& bytes) {
    // A refusal by iconv turns into an empty string: AcceptedCodes relies on this to drop codes,
    // and the feed test then finds no titles and fails.
    return kasys::test::Transcoded(bytes, "GB18030", "UTF-8").value_or(std::string());
}

// Contents of <title> elements that hold plain text only (no markup, no
// references); others are recorded as absent.
std::vector<std::optional<std::string>> PlainTitles(const std::string& text) {
    std::vector<std::optional<std::string>> titles;
    for (std::size_t at = text.find("<title"); at != std::string::npos;
         at = text.find("<title", at + 1)) {
        // The character after "<title" must end the name, so that a longer name such as "<titles>"
        // is passed over.
        const char next = at + 6 < text.size() ? text[at + 6] : '\0';
        const std::size_t close = text.find('>', at);
        if ((next != '>' && next != ' ') || close == std::string::npos)
            continue;
        const std::size_t start = close + 1;
        // For "<title>ab</title>" at 0, start is 7 and the end tag is at 9, so the content is the
        // 2 characters "ab".
        const std::string content = text.substr(start, text.find("</title>", start) - start);
        const bool plain = content.find_first_of("<&") == std::string::npos;
        // An absent entry keeps its place in the list, so that index i means the same title here
        // and in TitleTexts.
        titles.push_back(plain ? std::optional<std::string>(content) : std::nullopt);
    }
    return titles;
}

constexpr const char* kFeeds = "gb2312-feeds";

// Texts of the elements named "title", in document order (a walk without recursion).
std::vector<CString> TitleTexts(CXmlElement* root) {
    std::vector<CString> titles;
    std::vector<CXmlElement*> pending{root};
    while (!pending.empty()) {
        CXmlElement* element = pending.back();
        pending.pop_back();
        if (element->GetElementName() == u"title")
            titles.push_back(element->GetText());
        auto* children = element->GetChildElements(1);
        // Children go on the stack last to first, so the first is taken off next and its whole
        // subtree comes before its sibling. That gives the order of the start tags, which
        // PlainTitles follows too. Counting down to 1 and using i - 1 keeps the unsigned index
        // from wrapping, also with no children.
        for (unsigned i = children->GetCount(); i > 0; --i)
            pending.push_back(children->GetAt(i - 1));
    }
    return titles;
}

TEST(Gb2312Feeds, LoadAndMatchTheIconvDecodingOfTheirTitles) {
    const std::optional<std::filesystem::path> feeds = SharedTestData(kFeeds);
    // The feeds are shared data that may not be there; the test is then skipped, not failed.
    if (!feeds)
        GTEST_SKIP() << MissingSharedTestData(kFeeds);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*feeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        CXmlDocument document;
        ASSERT_EQ(document.LoadFile(Wide(entry.path()), DOC_FORMAT_AUTO), 1)
            << document.GetLoadResult().description.ToUtf8();

        const std::vector<std::optional<std::string>> expected =
            PlainTitles(DecodeGb18030(ReadBytes(entry.path())));
        const std::vector<CString> titles = TitleTexts(document.GetElementRoot());
        ASSERT_FALSE(expected.empty());
        // Equal sizes are asserted before the loop, which uses an index into titles to read
        // expected.
        ASSERT_EQ(titles.size(), expected.size());
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (expected[i]) {
                EXPECT_EQ(titles[i], CString::FromUtf8(*expected[i])) << "title " << i;
            }
        }
    }
    // The count shows that the folder held the full set; with an empty folder the loop would check
    // nothing and pass.
    EXPECT_EQ(files, 18);
}

}  // namespace
