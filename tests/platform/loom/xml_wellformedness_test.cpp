// What the parser reads although it is not well-formed XML 1.0: each kind of
// fault at its line and column, texts with none, every input encoding, and a
// very deep document.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LoomTestFiles.h"
#include "loom/access/XmlDocument.h"
#include "tests/support/Transcoded.h"

namespace {

using kasys::test::ScratchFolder;
using kasys::test::Wide;
using loom::access::CXmlDocument;
using loom::access::CXmlFault;
using loom::access::DOC_FORMAT_AUTO;
using testing::ElementsAreArray;
using testing::IsEmpty;

// A plain copy of what a CXmlFault reports, with the comparison and the printing that gtest and
// gmock need to match lists and show differences.
struct Fault {
    int line;
    int column;
    std::string message;

    // Compares line, column and message, so a right message at a wrong place still fails.
    friend bool operator==(const Fault&, const Fault&) = default;
    // Prints in the style of a compiler message, such as "2:1: text after the root element".
    friend std::ostream& operator<<(std::ostream& out, const Fault& fault) {
        return out << fault.line << ":" << fault.column << ": " << fault.message;
    }
};

// Keeps the order in which the faults are reported, because the tests match the lists in order.
std::vector<Fault> FaultsOf(const CXmlDocument& document) {
    std::vector<Fault> faults;
    for (const CXmlFault& fault : document.FindWellFormednessFaults())
        faults.push_back({fault.line, fault.column, fault.message});
    return faults;
}

std::vector<Fault> FaultsOfText(const std::string& text) {
    CXmlDocument document;
    // The load has to succeed: these are faults that the parser reads past. EXPECT is used because
    // ASSERT returns without a value, which a function with a result does not allow.
    EXPECT_EQ(document.LoadBuffer(text.data(), text.size()), 1)
        << document.GetLoadResult().description.ToUtf8();
    return FaultsOf(document);
}

// Takes the bare name, so "nbsp" gives a message with "&nbsp;" in it.
std::string Undefined(const std::string& entity) {
    return "undefined entity \"&" + entity + ";\" is kept as written";
}

// Goes with the position of the later attribute, while the value that counts is that of the first.
std::string Repeated(const std::string& attribute) {
    return "attribute \"" + attribute + "\" repeats one earlier in the tag: the first is read";
}

// Expects the code point already written out, as in "U+0001". For U+0000 the table adds more text,
// since that character also cuts the value short.
std::string Control(const std::string& codePoint) {
    return "control character " + codePoint + " is not allowed in XML 1.0";
}

// The name <b> is fixed here, so cases using this constant must call their second root b. A third
// root has another message, starting with "further".
const std::string kSecondRoot = "second root element <b>: the loaders read the first";
const std::string kTextAfter = "text after the root element";
const std::string kBareInAttribute = "bare \"&\" in an attribute value";
const std::string kEndOfCdata = "\"]]>\" in text";
const std::string kDashes = "\"--\" in a comment";
const std::string kNotAtStart = "XML declaration not at the start of the document";
// Being declared does not help an entity here, but it does change the message: an undeclared one
// is called undefined.
const std::string kDeclaredE =
    "entity \"&e;\" declared in the DOCTYPE is never expanded: it is kept as written";

// Cases print as their labels.
template <class Case>
requires requires(const Case& c) {
    c.label;
}
// The constraint does more than ask for a label. gtest has a generic PrintTo template with the
// same parameters, and only the stricter requirement makes this one the better match and not an
// ambiguous call.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

struct FaultCase {
    const char* label;
    // May hold raw bytes such as "\x01" or a byte order mark. The string is built from a C
    // literal, so a zero byte would end it early; the zero case uses the reference &#0; for this
    // reason.
    std::string text;
    // In the order expected from the document. Several may share a position: a form feed after the
    // root is both text after the root and a control character, at 2:1 each time.
    std::vector<Fault> faults;
};

// Columns count characters from 1, so in <a v="R&D" the "&" is at 8. A byte order mark has no
// column, and a tab takes one. "\r\n" ends a single line and so does a lone "\r". The reference
// &#4294967361; is 2^32 + 65: held in 32 bits it would wrap round to 65, a plain "A", and be
// missed. Text that looks like the end of the DOCTYPE, such as "]>" within quotes, comments or
// instructions, must not end it early.
const std::vector<FaultCase> kFaultCases = {
    {"second_root", "<a/>\n<b x=\"1\"/>", {{2, 1, kSecondRoot}}},
    {"further_roots",
     "<a/><b/>\n<c></c>",
     {{1, 5, kSecondRoot}, {2, 1, "further root element <c>: the loaders read the first"}}},
    {"text_after_root", "<a/>\n  后记 text\n", {{2, 3, kTextAfter}}},
    {"text_before_root", "\xEF\xBB\xBF 序言<a/>", {{1, 2, "text before the root element"}}},
    {"cdata_after_root", "<a/><![CDATA[x]]>", {{1, 5, kTextAfter}}},
    {"text_between_roots", "<a/>x<b/>", {{1, 5, kTextAfter}, {1, 6, kSecondRoot}}},
    {"repeated_attribute", "<项 名称=\"甲\" 编号=\"1\" 名称=\"乙\"/>", {{1, 18, Repeated("名称")}}},
    {"attribute_repeated_twice",
     "<a n='1' n = \"2\"\n n='3'/>",
     {{1, 10, Repeated("n")}, {2, 2, Repeated("n")}}},
    {"bare_ampersand_in_attribute",
     "<a v=\"R&D\"\n w='&amp'\n x='&#x;'\n y='&#12'\n z='&1;'/>",
     {{1, 8, kBareInAttribute},
      {2, 5, kBareInAttribute},
      {3, 5, kBareInAttribute},
      {4, 5, kBareInAttribute},
      {5, 5, kBareInAttribute}}},
    {"bare_ampersand_in_text",
     "<a>R & D\n&</a>",
     {{1, 6, "bare \"&\" in text"}, {2, 1, "bare \"&\" in text"}}},
    {"less_than_in_attribute",
     "<a v=\"1<2\" w='<'/>",
     {{1, 8, "\"<\" in an attribute value"}, {1, 15, "\"<\" in an attribute value"}}},
    {"undefined_entities",
     "<a v=\"&nbsp;\">&copy;\n&名称;</a>",
     {{1, 7, Undefined("nbsp")}, {1, 15, Undefined("copy")}, {2, 1, Undefined("名称")}}},
    {"entity_declared_in_doctype",
     "<!DOCTYPE a [\n"
     "  <!ENTITY e \"]>\">\n"
     "  <!ENTITY % p '<!-- ]> -->'>\n"
     "  <!-- ]> --><?pi ]>?>\n"
     "]>\n"
     "<a>&e;&p;</a>",
     {{6, 4, kDeclaredE}, {6, 7, Undefined("p")}}},
    {"entity_after_a_conditional_section",
     "<!DOCTYPE a [<![IGNORE[ <!ENTITY x '>'> <![ ]> ]]> ]]><!ENTITY e '>'>]>\n<a>&e;&x;</a>",
     {{2, 4, kDeclaredE}, {2, 7, Undefined("x")}}},
    {"control_characters",
     "<a v=\"\x01\">\x1F<!-- \x02 --><![CDATA[\x7F\x0B]]></a>\n\x0C",
     {{1, 7, Control("U+0001")},
      {1, 10, Control("U+001F")},
      {1, 16, Control("U+0002")},
      {1, 31, Control("U+000B")},
      {2, 1, kTextAfter},
      {2, 1, Control("U+000C")}}},
    {"character_references",
     "<a v=\"&#1;\"\n"
     " w=\"x&#0;y\">\n"
     "&#x1F;\n"
     "&#xFFFE;\n"
     "&#xD800;\n"
     "&#x110000;\n"
     "&#4294967361;</a>",
     {{1, 7, Control("U+0001")},
      {2, 6, Control("U+0000") + ": the value ends before it"},
      {3, 1, Control("U+001F")},
      {4, 1, "character U+FFFE is not allowed in XML 1.0"},
      {5, 1, "character U+D800 is not allowed in XML 1.0"},
      {6, 1, "character reference \"&#x110000;\" is beyond Unicode"},
      {7, 1, "character reference \"&#4294967361;\" is beyond Unicode"}}},
    {"literal_non_characters",
     "<a v=\"\xEF\xBF\xBF\">\xEF\xBF\xBE</a>",
     {{1, 7, "character U+FFFF is not allowed in XML 1.0"},
      {1, 10, "character U+FFFE is not allowed in XML 1.0"}}},
    {"line_ends_and_wide_characters",
     "<根>\r\n<项 值=\"&\"/>\r<项 值=\"<\"/>\n\t中文&</根>",
     {{2, 7, kBareInAttribute},
      {3, 7, "\"<\" in an attribute value"},
      {4, 4, "bare \"&\" in text"}}},
    {"end_of_cdata_in_text",
     "<a v=\"]]>\">x ]]> y]]]>\n]]></a>",
     {{1, 14, kEndOfCdata}, {1, 20, kEndOfCdata}, {2, 1, kEndOfCdata}}},
    {"double_hyphens_in_comments",
     "<!-- a -- b -- c -->\n<a><!-- x ---></a>\n<!DOCTYPE b [<!-- -- -->]>",
     {{1, 8, kDashes}, {2, 11, kDashes}, {3, 19, kDashes}}},
    {"second_xml_declaration",
     "<?xml version=\"1.0\"?>\n<?xml version=\"1.0\"?><a><?xml\tversion='1.0'?></a>",
     {{2, 1, "second XML declaration"}, {2, 25, "second XML declaration"}}},
    {"xml_declaration_not_at_the_start",
     "\xEF\xBB\xBF <?xml version=\"1.0\"?><a/>\n<?xml?>",
     {{1, 2, kNotAtStart}, {2, 1, "second XML declaration"}}},
    {"xml_declaration_inside_the_doctype",
     "<!DOCTYPE a [<?xml version='1.0'?>]><a/>",
     {{1, 14, kNotAtStart}}},
    {"xml_declaration_values",
     "<?xml version=\"2.0\" standalone='maybe'?><a/>",
     {{1, 7, "version \"2.0\" in the XML declaration is not 1.x"},
      {1, 21, "standalone \"maybe\" in the XML declaration is neither \"yes\" nor \"no\""}}},
    {"xml_declaration_versions",
     "<?xml version='1.'?><a/>",
     {{1, 7, "version \"1.\" in the XML declaration is not 1.x"}}},
    {"xml_declaration_without_version",
     "<?xml encoding=\"UTF-8\"?><a/>",
     {{1, 1, "XML declaration without version"}}},
    {"xml_declaration_out_of_order",
     "<?xml version=\"1.0\" standalone=\"no\" encoding=\"UTF-8\" version=\"1.0\" "
     "lang=\"zh\"?><a/>",
     {{1, 37,
       "\"encoding\" out of order in the XML declaration: version, encoding, standalone, "
       "each once"},
      {1, 54,
       "\"version\" out of order in the XML declaration: version, encoding, standalone, "
       "each once"},
      {1, 68,
       "\"lang\" in the XML declaration, which holds version, encoding and standalone "
       "only"}}},
    {"faults_inside_a_second_root",
     "<a/><b c='1' c='2'>&x;</b>",
     {{1, 5, kSecondRoot}, {1, 14, Repeated("c")}, {1, 20, Undefined("x")}}},
};

class FaultTest : public testing::TestWithParam<FaultCase> {};

// In the case of the repeated 名称, the tag has its first one at column 4 and the second at 18, and
// 18 is the column reported.
TEST_P(FaultTest, IsFoundAtItsLineAndColumn) {
    // The match covers number and order, so a fault too many fails a case just as a missing one
    // does.
    EXPECT_THAT(FaultsOfText(GetParam().text), ElementsAreArray(GetParam().faults));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Needs no list of faults: the expected result is the same for each case, namely none.
struct CleanCase {
    const char* label;
    std::string text;
};

// These guard against false alarms, and many are near misses of the faults above. "&" and "<" are
// ordinary characters in comments, CDATA and instructions; "]] ]>" is not "]]>"; <!----> is an
// empty comment; <?xml-stylesheet?> is not a declaration. Leading zeros are harmless too:
// &#0000065; is just "A". U+007F is allowed although it is a control character.
const std::vector<CleanCase> kCleanCases = {
    {"markup_holding_ampersands_and_less_thans",
     "<?xml version=\"1.0\"?>\n"
     "<!DOCTYPE r [\n"
     "  <!ENTITY e \"a &amp; <b> ]> \">\n"
     "  <!-- ]> & < -->\n"
     "  <?pi ]> & < ?>\n"
     "  <!ATTLIST r v CDATA '&lt; > ]'>\n"
     "]>\n"
     "<!-- & < -->\n"
     "<?pi & < ?>\n"
     "<r><![CDATA[ & < &nbsp; &#1; ]]><!-- & < &nbsp; --><?pi & <?></r>\n"
     "<!-- after -->\n"
     "<?pi after?>\n"},
    {"predefined_entities", "<r v=\"&lt;&gt;&amp;&apos;&quot;\">&lt;&gt;&amp;&apos;&quot;</r>"},
    {"references_to_allowed_characters",
     "<r v=\"&#9;&#xA;&#13;\">&#x20;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#65;&#x4e2D;"
     "&#0000065;</r>"},
    {"allowed_literal_characters",
     "<r v=\"\t\n\r\x7F\xC2\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF\">\t\r\n\xEF\xBF\xBD</r>"},
    {"quotes_and_greater_thans_in_values", "<r a=\"'>'\" b='\"/>\"'>x > y</r>"},
    {"same_attribute_in_other_tags", "<r n=\"1\"><s n=\"2\" m=\"3\"/><s n=\"4\"/></r>"},
    {"blanks_around_the_root", "\xEF\xBB\xBF\r\n\t <r/> \r\n\t"},
    {"full_xml_declaration",
     "\xEF\xBB\xBF<?xml version = '1.10'\tencoding=\"UTF-8\" standalone=\"yes\" ?>\n<r/>"},
    {"instructions_named_like_the_declaration",
     "<?xml version=\"1.0\" standalone='no'?><r><?xml-stylesheet href=\"a.xsl\"?><?xmlx?></r>"},
    {"hyphens_and_brackets_that_are_allowed",
     "<r v=\"]]> --\"><!----><!---x- -->] ]] ]><![CDATA[--]]]]></r>"},
};

class CleanTest : public testing::TestWithParam<CleanCase> {};

// Goes through the same helper as the fault cases, so a text that does not load fails here and is
// not taken for one without faults.
TEST_P(CleanTest, HasNoFault) {
    EXPECT_THAT(FaultsOfText(GetParam().text), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Clean, CleanTest, testing::ValuesIn(kCleanCases),
                         [](const auto& info) { return std::string(info.param.label); });

// `utf8` in another encoding, by iconv.
std::string Encode(const std::string& utf8, const char* encoding) {
    // An empty optional means that the conversion failed, for instance on a character that the
    // encoding cannot hold.
    const std::optional<std::string> encoded = kasys::test::Transcoded(utf8, "UTF-8", encoding);
    EXPECT_TRUE(encoded) << encoding;
    // After the failure recorded above, an empty string stands in for the result, so there is no
    // access to a missing value.
    return encoded.value_or(std::string());
}

struct EncodingCase {
    const char* label;
    // Only what the document says of itself. "UTF-16" leaves the byte order open, so two cases
    // share it.
    const char* declared;  // in the XML declaration
    // Names the byte order where there is one, so that iconv converts to exactly that order and
    // adds no mark of its own.
    const char* iconvName;
    // Raw bytes put before the converted text. They must not pass through the conversion, which
    // would treat them as UTF-8.
    std::string mark;
    // Chosen to make wrong counting visible: 𠀀 is one character, but two units in UTF-16 and four
    // bytes in GB18030.
    std::string value;  // one character before the faults
};

// GBK has no 𠀀, so its case uses 甲, which still takes two bytes and shifts a count made in bytes.
const std::vector<EncodingCase> kEncodingCases = {
    {"utf16le", "UTF-16", "UTF-16LE", "\xFF\xFE", "𠀀"},
    {"utf16be", "UTF-16", "UTF-16BE", "\xFE\xFF", "𠀀"},
    {"gbk", "GBK", "GBK", "", "甲"},
    {"gb18030", "GB18030", "GB18030", "", "𠀀"},
};

class EncodingFaultTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingFaultTest, IsPlacedInCharactersOfTheDecodedText) {
    const EncodingCase& c = GetParam();
    const std::string text = "<?xml version=\"1.0\" encoding=\"" + std::string(c.declared) +
                             "\"?>\n<资源库 名称=\"" + c.value +
                             "\" 名称=\"乙\">&nbsp;</资源库>\n<资源库/>";
    ScratchFolder folder;
    CXmlDocument document;
    // Loaded from a file, whose bytes hold the mark, if any, followed by the converted text.
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("资源.xml", c.mark + Encode(text, c.iconvName))),
                                DOC_FORMAT_AUTO),
              1)
        << document.GetLoadResult().description.ToUtf8();
    // The list is the same for every encoding, which is the point of the test: places refer to the
    // decoded text and not to the bytes of the file.
    EXPECT_THAT(FaultsOf(document),
                ElementsAreArray(std::vector<Fault>{
                    {2, 13, Repeated("名称")},
                    {2, 20, Undefined("nbsp")},
                    {3, 1, "second root element <资源库>: the loaders read the first"}}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingFaultTest, testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Looking for faults must not change the tree. The faults are therefore asked for first, and the
// elements are read afterwards.
TEST(WellFormednessFaults, LeaveWhatTheLoadersReadAsTheParserReadIt) {
    CXmlDocument document;
    const std::string text = "<a n=\"1\" n=\"2\" v=\"x&#0;y\">&nbsp;</a>";
    ASSERT_EQ(document.LoadBuffer(text.data(), text.size()), 1);
    // One each for the repeated n, the reference to U+0000 and the undefined entity.
    EXPECT_EQ(FaultsOf(document).size(), 3u);
    // Both attributes called n stay in the tree, so with v there are three, even though a lookup
    // by name reaches only the first n.
    EXPECT_EQ(document.GetElementRoot()->GetAttrCount(), 3);
    EXPECT_EQ(document.GetElementRoot()->GetAttrValue(u"n", u""), u"1");
    // The reference &#0; ends the value, so the "y" after it is lost.
    EXPECT_EQ(document.GetElementRoot()->GetAttrValue(u"v", u""), u"x");
    EXPECT_EQ(document.GetElementRoot()->GetText(), u"&nbsp;");
}

TEST(WellFormednessFaults, AreNoneWithoutALoadedText) {
    CXmlDocument fresh;
    EXPECT_THAT(FaultsOf(fresh), IsEmpty());

    CXmlDocument failed;
    // Ends in the middle of a tag, so the load fails. The text before that has an undefined entity
    // outside the root, yet a failed load reports no faults at all.
    const std::string broken = "<a/>&nbsp;<b";
    ASSERT_EQ(failed.LoadBuffer(broken.data(), broken.size()), 0);
    EXPECT_THAT(FaultsOf(failed), IsEmpty());
}

// The same document object is loaded twice. The second text is clean, so a fault left over from
// the first would show.
TEST(WellFormednessFaults, AreThoseOfTheLastLoad) {
    ScratchFolder folder;
    CXmlDocument document;
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("一.xml", "<a/><b/>")), DOC_FORMAT_AUTO), 1);
    EXPECT_THAT(FaultsOf(document), ElementsAreArray(std::vector<Fault>{{1, 5, kSecondRoot}}));
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("二.xml", "<a/>")), DOC_FORMAT_AUTO), 1);
    EXPECT_THAT(FaultsOf(document), IsEmpty());
}

// The positions would be those of another text.
TEST(WellFormednessFaults, AreNoneWhenTheFileHasChangedSinceTheLoad) {
    ScratchFolder folder;
    CXmlDocument document;
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("表.xml", "<a/><b/>")), DOC_FORMAT_AUTO), 1);
    // The new text has extra roots of its own, at 3:1 and 3:5. An empty list therefore shows that
    // neither the old faults nor the new ones are reported.
    folder.Write("表.xml", "<a/>\n\n<b/><c/>");
    EXPECT_THAT(FaultsOf(document), IsEmpty());
}

TEST(WellFormednessFaults, AreFoundAtTheBottomOfAMillionLevels) {
    // Ten times deeper than the save test. A search that called itself for each level would need a
    // million stack frames.
    constexpr int kDepth = 1000000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<a>";
    text += "&nbsp;";
    for (int i = 0; i < kDepth; ++i)
        text += "</a>";
    text += "<b/>";
    const int entityColumn = 3 * kDepth + 1;
    // "&nbsp;" takes 6 columns and each "</a>" takes 4, so <b/> starts at 3000001 + 6 + 4000000 =
    // 7000007. The first fault lies at the greatest depth and the second after the way back up, so
    // both directions are covered.
    const int secondRootColumn = entityColumn + 6 + 4 * kDepth;
    EXPECT_THAT(FaultsOfText(text),
                ElementsAreArray(std::vector<Fault>{{1, entityColumn, Undefined("nbsp")},
                                                    {1, secondRootColumn, kSecondRoot}}));
}

}  // namespace
