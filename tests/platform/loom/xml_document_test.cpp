// The element tree: child lists, look-up by name, attributes and texts,
// failed loads, source positions and very deep documents.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LoomTestFiles.h"
#include "loom/access/XmlDocument.h"

namespace {

using kasys::test::Parse;
using kasys::test::ScratchFolder;
using kasys::test::Wide;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlElements;
using loom::access::DOC_FORMAT_AUTO;

// Keeps the list's order and its repeated names, so a comparison with a literal vector checks the
// count, the order and the names together.
std::vector<CString> Names(CXmlElements* list) {
    std::vector<CString> names;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        names.push_back(list->GetAt(i)->GetElementName());
    return names;
}

// Four element children stand among a comment, text, an instruction and a CDATA section whose
// content looks like a tag. The fifth `单位`, with the value "t", is one level lower, so a list that
// took in descendants would be too long.
const std::string kUnits =
    "<单位配置>\n"
    "  <!-- 常用单位 -->\n"
    "  <单位 名称=\"m3\"/>\n"
    "  文字\n"
    "  <分组 名称=\"重量\"><单位 名称=\"t\"/></分组>\n"
    "  <单位 名称=\"m2\"/>\n"
    "  <?处理 指令?>\n"
    "  <![CDATA[<不是元素>]]>\n"
    "  <单位 名称=\"kg\"/>\n"
    "</单位配置>";

TEST(ChildList, HoldsTheElementChildrenInDocumentOrderForEitherFlag) {
    // A new document for each flag, so that neither round can lean on a list the other flag's call
    // has already built.
    for (int flag : {0, 1}) {
        CXmlDocument document;
        CXmlElement* root = Parse(document, kUnits);
        CXmlElements* children = root->GetChildElements(flag);
        EXPECT_EQ(Names(children), (std::vector<CString>{u"单位", u"分组", u"单位", u"单位"}));
        // Index 2 counts elements alone: m3 is 0, the group is 1 and m2 is 2, although text and a
        // comment stand between them.
        EXPECT_EQ(children->GetAt(2)->GetAttrValue(u"名称", u""), u"m2");
        EXPECT_EQ(root->GetChildElementCount(), 4);
    }
}

TEST(ChildList, GivesNullOutOfRangeAndIsEmptyForALeaf) {
    CXmlDocument document;
    CXmlElement* root = Parse(document, kUnits);
    CXmlElements* children = root->GetChildElements(1);
    EXPECT_EQ(children->GetAt(4), nullptr);
    // The largest unsigned value is also what -1 becomes when passed as an index; a bounds check
    // that added one to it would wrap to 0 and let it through.
    EXPECT_EQ(children->GetAt(~0u), nullptr);
    CXmlElement* leaf = children->GetAt(0);
    // A leaf answers with an empty list, not with null, so callers can ask for the count without a
    // test first.
    ASSERT_NE(leaf->GetChildElements(1), nullptr);
    EXPECT_EQ(leaf->GetChildElements(1)->GetCount(), 0u);
    EXPECT_EQ(leaf->GetChildElements(1)->GetAt(0), nullptr);
    EXPECT_EQ(leaf->GetChildElementCount(), 0);
}

TEST(ChildList, HandsOutTheSameHandlesEveryTime) {
    CXmlDocument document;
    CXmlElement* root = Parse(document, kUnits);
    // The handle is taken by name before any list has been asked for, so the comparison below
    // covers the case where the look-up comes first and the list second.
    CXmlElement* group = root->GetChildElementAt(u"分组", 1);
    ASSERT_NE(group, nullptr);
    // These compare addresses, not contents: both flags lead to one list object, and the look-up
    // by name and the list lead to one element object. Callers may therefore keep and compare
    // handles.
    EXPECT_EQ(root->GetChildElements(1), root->GetChildElements(0));
    EXPECT_EQ(root->GetChildElements(1)->GetAt(1), group);
    EXPECT_EQ(group->GetChildElementAt(u"单位", 1), group->GetChildElements(1)->GetAt(0));
}

TEST(ChildLookup, GivesTheFirstOfSeveralSameNamedChildrenOrNull) {
    for (int flag : {0, 1}) {
        CXmlDocument document;
        CXmlElement* root = Parse(document, kUnits);
        CXmlElement* first = root->GetChildElementAt(u"单位", flag);
        ASSERT_NE(first, nullptr);
        // Three children share this name; m3 stands first in the text, ahead of m2 and kg.
        EXPECT_EQ(first->GetAttrValue(u"名称", u""), u"m3");
        EXPECT_EQ(root->GetChildElementAt(u"不存在", flag), nullptr);
        EXPECT_EQ(root->GetChildElementAt(u"单", flag), nullptr);  // names compare whole
        EXPECT_EQ(root->GetChildElementAt(u"t", flag), nullptr);   // grandchildren do not count
    }
}

TEST(Attributes, AreReadByNameAndInDocumentOrder) {
    CXmlDocument document;
    CXmlElement* root =
        Parse(document, "<项 编号=\"01\" 名称=\"人工费\" 空=\"\" 引用=\"&lt;&amp;&quot;\"/>");
    // Values come back with their entities resolved: the three references in `引用` read as the
    // three characters <, & and a double quote.
    EXPECT_EQ(root->GetAttrValue(u"名称", u""), u"人工费");
    EXPECT_EQ(root->GetAttrValue(u"引用", u""), u"<&\"");
    // An attribute that is present but empty gives its own empty text; the default is for absent
    // names.
    EXPECT_EQ(root->GetAttrValue(u"空", u"缺省"), u"");
    EXPECT_EQ(root->GetAttrValue(u"没有", u"缺省"), u"缺省");
    // A null default is allowed and reads as an empty string.
    EXPECT_EQ(root->GetAttrValue(u"没有", nullptr), u"");
    EXPECT_EQ(root->GetAttrValue(u"名", u""), u"");
    ASSERT_EQ(root->GetAttrCount(), 4);
    EXPECT_EQ(root->GetAttrName(1), u"名称");
    EXPECT_EQ(root->GetAttrValueAt(0), u"01");
    // Four attributes have the indices 0 to 3. One past the end and a negative index both give an
    // empty name instead of failing.
    EXPECT_EQ(root->GetAttrName(4), u"");
    EXPECT_EQ(root->GetAttrName(-1), u"");
}

// Names are matched whole, code unit for code unit, against the names as the
// document keeps them: no prefix, no longer name, no other character.
TEST(Attributes, AreFoundOnlyByTheirWholeName) {
    CXmlDocument document;
    CXmlElement* root = Parse(document,
                              "<项 Name=\"a\" 名称=\"b\" \xF0\xA0\x80\x80\xE5\x90\x8D=\"c\" "
                              "\xC2\xB2=\"d\"/>");
    // Near misses for each kind of name: shorter, longer, other case and one differing character.
    // U+20000 is two UTF-16 units, so `\xD840名` has its first half and then the right last
    // character, yet must not match. U+00B2 and U+00B3 differ in just the last of their two UTF-8
    // bytes.
    const std::pair<std::u16string, std::u16string> lookUps[] = {
        {u"Name", u"a"},      {u"Nam", u""},      {u"Names", u""},
        {u"name", u""},       {u"名称", u"b"},    {u"名", u""},
        {u"名称称", u""},     {u"名秤", u""},     {u"\U00020000名", u"c"},
        {u"\U00020000", u""}, {u"\xD840名", u""}, {u"\u00B2", u"d"},
        {u"\u00B3", u""},     {u"", u""}};
    for (const auto& [name, value] : lookUps)
        EXPECT_EQ(root->GetAttrValue(name.c_str(), u"").str(), value) << CString(name).ToUtf8();
    // A null name matches no attribute and gives the default.
    EXPECT_EQ(root->GetAttrValue(nullptr, u"缺省"), u"缺省");
}

// A name is looked up by its text, whatever address it is passed at: one
// buffer that holds different names in turn, more names than are kept at
// once, and a name longer than those kept.
TEST(Attributes, AreLookedUpByTheTextAtTheAddressGiven) {
    // Twelve short names with their numbers as values, then one of 40 characters, all on one
    // element.
    std::string text = "<项";
    for (int i = 0; i < 12; ++i)
        text += " 名" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    const std::string longName(40, 'n');
    text += " " + longName + "=\"长\"/>";
    CXmlDocument document;
    CXmlElement* root = Parse(document, text);
    std::u16string buffer;
    // The second round asks for each name again after eleven others have been looked up through
    // the same buffer, so an answer remembered for the address instead of the text would be wrong.
    for (int round = 0; round < 2; ++round) {
        for (int i = 11; i >= 0; --i) {
            buffer = CString::FromUtf8("名" + std::to_string(i)).str();
            EXPECT_EQ(root->GetAttrValue(buffer.c_str(), u"").ToUtf8(), std::to_string(i));
        }
    }
    buffer = u"名1";
    buffer[1] = u'x';  // the same address, another text
    EXPECT_EQ(root->GetAttrValue(buffer.c_str(), u"缺省"), u"缺省");
    // Widening char by char is right here because the name is plain ASCII.
    const std::u16string wideLong(longName.begin(), longName.end());
    EXPECT_EQ(root->GetAttrValue(wideLong.c_str(), u""), u"长");
    // Dropping the first character leaves 39 of the 40, a name the element does not have. The
    // temporary string lives until the call is over, so the pointer stays valid.
    EXPECT_EQ(root->GetAttrValue(wideLong.substr(1).c_str(), u"缺省"), u"缺省");
}

TEST(Attributes, SetReplacesInPlaceOrAppends) {
    CXmlDocument document;
    CXmlElement* root = Parse(document, "<项 甲=\"1\" 乙=\"2\"/>");
    // `甲` exists, so it gets a new value and keeps index 0; `丙` does not, so it goes behind `乙` at
    // index 2 and the count rises from 2 to 3.
    root->SetAttrValue(u"甲", u"一");
    root->SetAttrValue(u"丙", u"三");
    ASSERT_EQ(root->GetAttrCount(), 3);
    EXPECT_EQ(root->GetAttrName(0), u"甲");
    EXPECT_EQ(root->GetAttrValueAt(0), u"一");
    EXPECT_EQ(root->GetAttrName(2), u"丙");
    root->SetElementName(u"条目");
    EXPECT_EQ(root->GetElementName(), u"条目");
}

// An element of many attributes counts and finds them by index as one of a
// few does, before and after one is added, and answers outside them empty.
TEST(Attributes, ManyAreReadByIndexAndAppendedTo) {
    // Values run against the indices, 100 - i, so that a value cannot be mistaken for its index:
    // a30 holds 70.
    std::string text = "<项";
    for (int i = 0; i < 100; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(100 - i) + "\"";
    CXmlDocument document;
    CXmlElement* root = Parse(document, text + "/>");
    // The first index asked for is the last attribute, then the order jumps down and up, so that
    // no look-up can count on having just passed its neighbour.
    for (const int index : {99, 0, 8, 7, 50, 9})
        EXPECT_EQ(root->GetAttrName(index).ToUtf8(), "a" + std::to_string(index));
    EXPECT_EQ(root->GetAttrValueAt(30), u"70");
    ASSERT_EQ(root->GetAttrCount(), 100);
    // Both kinds of change come after look-ups by index: a5 is replaced where it stands, and the
    // new name takes index 100. Whatever the look-ups have kept has to follow both.
    root->SetAttrValue(u"a5", u"五");
    root->SetAttrValue(u"新", u"一百");
    ASSERT_EQ(root->GetAttrCount(), 101);
    EXPECT_EQ(root->GetAttrValueAt(5), u"五");
    EXPECT_EQ(root->GetAttrName(100), u"新");
    EXPECT_EQ(root->GetAttrValueAt(100), u"一百");
    // An attribute added after loading has no place in the text. Zero says so, since real lines
    // and columns start at 1.
    EXPECT_EQ(root->GetAttrSourceLine(100), 0);
    EXPECT_EQ(root->GetAttrSourceColumn(100), 0);
    EXPECT_EQ(root->GetAttrName(101), u"");
    EXPECT_EQ(root->GetAttrValueAt(-1), u"");
}

// Look-ups by index on either side of the first few attributes, which are
// walked, on elements with fewer, as many and more, before and after an
// attribute is added.
TEST(Attributes, AreFoundByIndexOnEitherSideOfTheFirstFew) {
    // The counts lie close around 8, with 3 as a clearly small element, so that being one off at
    // the border would show on one side or the other.
    for (const int count : {3, 7, 8, 9, 10}) {
        std::string text = "<项";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        CXmlDocument document;
        CXmlElement* root = Parse(document, text + "/>");
        // The second round works on the same element, after the first has already looked up every
        // index, so the added attribute must turn up in what is known by then.
        for (const int added : {0, 1}) {
            if (added)
                root->SetAttrValue(u"新", u"x");
            // The largest element ends with 11 attributes, whose last index is 10, so 11 and 12
            // lie outside for every count.
            for (int index = 0; index <= 12; ++index) {
                const int present = count + added;
                // With 8 attributes and one added, 0 to 7 give a0 to a7, 8 gives the added name,
                // and 9 to 12 give empty names.
                const std::string expected = index < count     ? "a" + std::to_string(index)
                                             : index < present ? "新"
                                                               : "";
                EXPECT_EQ(root->GetAttrName(index).ToUtf8(), expected)
                    << count << " attributes, " << added << " added, index " << index;
            }
        }
    }
}

// The same before the first look-up past the first few: an attribute added
// then is counted once.
TEST(Attributes, ManyAreCountedAfterAnAppend) {
    std::string text = "<项";
    for (int i = 0; i < 9; ++i)
        text += " a" + std::to_string(i) + "=\"x\"";
    CXmlDocument document;
    CXmlElement* root = Parse(document, text + "/>");
    // The append comes before any look-up by index on this element, the reverse of the order in
    // the tests above.
    root->SetAttrValue(u"b", u"y");
    ASSERT_EQ(root->GetAttrCount(), 10);
    EXPECT_EQ(root->GetAttrName(9), u"b");
    // The second append follows a look-up at index 9, so it covers the other order on the same
    // element: the new attribute lands at index 10 and is counted once.
    root->SetAttrValue(u"c", u"z");
    ASSERT_EQ(root->GetAttrCount(), 11);
    EXPECT_EQ(root->GetAttrName(10), u"c");
}

// Any UTF-16 text set on an element reads back unchanged, lone surrogates
// included (a save refuses them, but they are not replaced meanwhile).
TEST(Attributes, KeepEveryCodeUnitOfTheirTexts) {
    // U+D55C and U+D7FF are encoded with the lead byte of a surrogate too.
    const std::u16string texts[] = {u"\xD800",
                                    u"a\xDC00"
                                    u"b",
                                    u"\xDC00\xD800",
                                    u"\xDBFF\xDFFF",
                                    u"\uD55C\xD800\uD7FF",
                                    u"\uFFFE"};
    CXmlDocument document;
    // A document that was never loaded already has a root to write to.
    CXmlElement* root = document.GetElementRoot();
    for (const std::u16string& text : texts) {
        root->SetElementName(text.c_str());
        root->SetAttrValue(text.c_str(), text.c_str());
        EXPECT_EQ(root->GetElementName().str(), text);
        // The default differs from every text in the table, so a look-up that misses cannot pass
        // for a match.
        EXPECT_EQ(root->GetAttrValue(text.c_str(), u"absent").str(), text);
        // Every text is new as a name, so each round appends and its attribute is the last one.
        EXPECT_EQ(root->GetAttrName(root->GetAttrCount() - 1).str(), text);
        EXPECT_EQ(root->GetAttrValueAt(root->GetAttrCount() - 1).str(), text);
    }
    // Six different names give six attributes. If lone surrogates were replaced by a common
    // character, some names would fall together and the count would be lower.
    EXPECT_EQ(root->GetAttrCount(), static_cast<int>(std::size(texts)));
}

TEST(Text, IsTheFirstTextOrCdataChild) {
    CXmlDocument document;
    CXmlElement* root = Parse(document,
                              "<r><a>钢筋 &amp; 水泥</a><b><![CDATA[<原样>]]></b><c><d/></c>"
                              "<e><!-- 注 -->后</e></r>");
    CXmlElements* children = root->GetChildElements(1);
    // The four children cover plain text with an entity, a CDATA section taken literally, an
    // element with no text of its own, which gives an empty string, and a comment that is passed
    // over to reach the text behind it.
    EXPECT_EQ(children->GetAt(0)->GetText(), u"钢筋 & 水泥");
    EXPECT_EQ(children->GetAt(1)->GetText(), u"<原样>");
    EXPECT_EQ(children->GetAt(2)->GetText(), u"");
    EXPECT_EQ(children->GetAt(3)->GetText(), u"后");
}

TEST(NewDocument, HasAnEmptyRootNamedRootThatTakesChildren) {
    CXmlDocument document;
    CXmlElement* root = document.GetElementRoot();
    EXPECT_EQ(root->GetElementName(), u"root");
    EXPECT_EQ(root->GetChildElementCount(), 0);
    EXPECT_EQ(root->GetAttrCount(), 0);
    // The list is taken while still empty and used throughout: Add appends to it, and its count,
    // the root's count and the look-up by name all see the new elements at once.
    CXmlElements* children = root->GetChildElements(1);
    CXmlElement* first = children->Add();
    first->SetElementName(u"Item");
    CXmlElement* second = children->Add();
    second->SetElementName(u"Item");
    second->SetAttrValue(u"Name", u"定额库");
    EXPECT_EQ(children->GetCount(), 2u);
    EXPECT_EQ(children->GetAt(1), second);
    EXPECT_EQ(root->GetChildElementCount(), 2);
    // Both children have the same name, and the earlier one is found.
    EXPECT_EQ(root->GetChildElementAt(u"Item", 1), first);
    // Neither the built-in root nor an added element comes from a text, so their line is 0.
    EXPECT_EQ(second->GetSourceLine(), 0);
    EXPECT_EQ(root->GetSourceLine(), 0);
    // Without any load there is no success to report: `ok` starts out false.
    EXPECT_FALSE(document.GetLoadResult().ok);
}

struct BrokenFile {
    // Ends the test's name, so it takes letters, digits and underscores, with no two alike.
    const char* label;
    // A std::string and not a pointer, because one case holds a zero byte.
    std::string bytes;
    bool noElement;  // well-formed, but without any element or character data
};

// The binary case passes its length, 8, since the literal's last byte is zero and would be dropped
// otherwise. The literal is split after `\x7F` because the E that follows would be read as another
// hex digit. Plain characters outside any element count as character data, so those cases have
// `noElement` false, unlike blanks, a declaration or a comment.
std::vector<BrokenFile> BrokenFiles() {
    return {
        {"empty", "", true},
        {"blanks_only", " \n\t ", true},
        {"declaration_only", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", true},
        {"plain_text", "这不是XML", false},
        {"declaration_and_text", "<?xml version=\"1.0\"?>文字", false},
        {"comment_only", "<!-- 空 -->", true},
        {"truncated_start_tag", "<配置><项 名称=\"钢", false},
        {"truncated_end", "<配置><项/>", false},
        {"mismatched_end_tag", "<配置><项></配置>", false},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\x00",
                     8),
         false},
        {"bad_attribute", "<配置 名称=钢筋/>", false},
    };
}

class BrokenFileTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, FailsAndLeavesAnEmptyRoot) {
    ScratchFolder folder;
    CXmlDocument document;
    // Loading a good document first gives the failing load something to remove: its name,
    // attribute and child must all be gone afterwards.
    Parse(document, "<旧 属性=\"1\"><子/></旧>");
    EXPECT_EQ(document.LoadFile(Wide(folder.Write("坏.xml", GetParam().bytes)), DOC_FORMAT_AUTO),
              0);
    // The root is asked for again after the load, because the earlier tree has been replaced and
    // handles into it are not to be used.
    CXmlElement* root = document.GetElementRoot();
    EXPECT_EQ(root->GetElementName(), u"root");
    EXPECT_EQ(root->GetAttrCount(), 0);
    EXPECT_EQ(root->GetChildElementCount(), 0);
    EXPECT_EQ(root->GetChildElements(1)->GetCount(), 0u);
    EXPECT_EQ(root->GetChildElementAt(u"子", 1), nullptr);
    EXPECT_FALSE(document.GetLoadResult().ok);
    EXPECT_FALSE(document.GetLoadResult().description.IsEmpty());
    // Tells a text that merely lacks an element from one that is malformed, though both loads
    // return 0 and leave the same empty root.
    EXPECT_EQ(document.GetLoadResult().noElement, GetParam().noElement);
}

// The vector is a temporary, but ValuesIn copies its elements, so the cases outlive it.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, BrokenFileTest, testing::ValuesIn(BrokenFiles()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FailedLoad, OfAMissingFileOrAFolderSaysSo) {
    ScratchFolder folder;
    CXmlDocument document;
    EXPECT_EQ(document.LoadFile(Wide(folder.path() / "没有.xml"), DOC_FORMAT_AUTO), 0);
    // The system's own reason has to appear in the description; its place in the text is left open
    // by searching instead of comparing.
    EXPECT_NE(document.GetLoadResult().description.ToUtf8().find("No such file"),
              std::string::npos);
    // The same document object is used after a failed load, so one failure must not spoil the next
    // call.
    EXPECT_EQ(document.LoadFile(Wide(folder.path()), DOC_FORMAT_AUTO), 0);
    EXPECT_EQ(document.GetElementRoot()->GetElementName(), u"root");
}

TEST(FailedLoad, GivesTheLineAndColumnOfTheFault) {
    // The end tag on line 3 does not match: the parser stops at its name.
    const std::string text = "<配置>\n  <项>\n  </配>\n</配置>";
    CXmlDocument document;
    ASSERT_EQ(document.LoadBuffer(text.data(), text.size()), 0);
    const auto& result = document.GetLoadResult();
    EXPECT_EQ(result.line, 3);
    EXPECT_GE(result.column, 3);
    EXPECT_LE(result.column, 6);
}

TEST(Reload, ReplacesTheWholeTree) {
    ScratchFolder folder;
    CXmlDocument document;
    ASSERT_EQ(
        document.LoadFile(Wide(folder.Write("一.xml", "<甲><子/><子/></甲>")), DOC_FORMAT_AUTO), 1);
    EXPECT_EQ(document.GetElementRoot()->GetChildElements(1)->GetCount(), 2u);
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("二.xml", "<乙><孙/></乙>")), DOC_FORMAT_AUTO),
              1);
    EXPECT_EQ(document.GetElementRoot()->GetElementName(), u"乙");
    // The old children were two and had another name, so an exact list shows that none was left
    // behind or merged in.
    EXPECT_EQ(Names(document.GetElementRoot()->GetChildElements(1)), (std::vector<CString>{u"孙"}));
}

TEST(SourcePosition, IsTheLineAndColumnOfTheStartTag) {
    // CR LF, a lone CR and multi-byte characters before a tag on the same line.
    const std::string text = "\xEF\xBB\xBF<根>\r\n  <甲/>\r<乙/>\n\t中文<丙\n/></根>";
    ScratchFolder folder;
    CXmlDocument document;
    ASSERT_EQ(document.LoadFile(Wide(folder.Write("位置.xml", text)), DOC_FORMAT_AUTO), 1);
    CXmlElement* root = document.GetElementRoot();
    CXmlElements* children = root->GetChildElements(1);
    // The byte-order mark takes no column: the root's < is still at 1.
    EXPECT_EQ(root->GetSourceLine(), 1);
    EXPECT_EQ(root->GetSourceColumn(), 1);
    EXPECT_EQ(children->GetAt(0)->GetSourceLine(), 2);
    EXPECT_EQ(children->GetAt(0)->GetSourceColumn(), 3);
    EXPECT_EQ(children->GetAt(1)->GetSourceLine(), 3);
    EXPECT_EQ(children->GetAt(1)->GetSourceColumn(), 1);
    EXPECT_EQ(children->GetAt(2)->GetSourceLine(), 4);
    // The tab and the two Chinese characters count one column each, although they take 7 bytes, so
    // the tag starts at 4.
    EXPECT_EQ(children->GetAt(2)->GetSourceColumn(), 4);
}

// An attribute's place is where its name stands in the loaded text; one added
// after loading has none, wherever its name was put, on every element.
TEST(SourcePosition, OfAnAttributeIsItsNameAsLoadedAndNoneOnceAdded) {
    constexpr int kRows = 2'000;
    std::string text = "<表 甲=\"1\"\n   乙=\"2\">";
    for (int i = 0; i < kRows; ++i)
        text += "\n<行 名=\"" + std::to_string(i) + "\"/>";
    CXmlDocument document;
    CXmlElement* root = Parse(document, text + "\n</表>");
    CXmlElements* rows = root->GetChildElements(1);
    // A new value does not move the attribute: its place stays that of the name in the loaded
    // text, as the first case below expects.
    root->SetAttrValue(u"甲", u"变");
    // One name is added to the root, to the first row and to the last, so the answer for an added
    // attribute is checked at both ends of the tree.
    root->SetAttrValue(u"added", u"x");
    rows->GetAt(0)->SetAttrValue(u"added", u"x");
    rows->GetAt(kRows - 1)->SetAttrValue(u"added", u"x");
    struct Case {
        const char* label;
        CXmlElement* element;
        int index;
        int line;
        int column;
    };
    const Case cases[] = {
        {"root, first", root, 0, 1, 4},
        {"root, second, on the next line", root, 1, 2, 4},
        {"root, added", root, 2, 0, 0},
        {"first row", rows->GetAt(0), 0, 3, 4},
        {"first row, added", rows->GetAt(0), 1, 0, 0},
        {"last row", rows->GetAt(kRows - 1), 0, kRows + 2, 4},
        {"last row, added", rows->GetAt(kRows - 1), 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.element->GetAttrSourceLine(c.index), c.line) << c.label;
        EXPECT_EQ(c.element->GetAttrSourceColumn(c.index), c.column) << c.label;
    }
}

// Every kind of line end at every offset in the text's words, with
// multi-byte characters between, over several blocks of the index: each
// element's line and column, found together or one at a time, the elements
// asked in document order, backwards, in strides that skip ahead and wrap,
// and alternately from two threads.
TEST(SourcePosition, CountsEachKindOfLineEndWhereverItStands) {
    // As line ends these count 1, 1, 1, 2 and 2: just CR followed by LF is a pair, while LF
    // followed by CR is two ends.
    const char* const ends[] = {"\n", "\r\n", "\r", "\r\r", "\n\r"};
    std::string text = "<根>";
    struct Expected {
        int line;
        int column;
    };
    std::vector<Expected> expected;
    int line = 1;
    for (int i = 0; i < 1500; ++i) {
        const std::string end = ends[i % 5];
        text += end;
        // The element written at the end of each round keeps one round's CR from joining the next
        // round's LF into a pair.
        line += end == "\r\n" ? 1 : static_cast<int>(end.size());
        // The cycles of 5 line ends, 11 blank runs and 3 wide runs share no factor, so every
        // combination comes up within 165 rounds, and each meets different offsets over the 1500.
        const int blanks = i % 11;
        const int wide = i % 3;
        text += std::string(static_cast<std::size_t>(blanks), ' ');
        for (int j = 0; j < wide; ++j)
            text += "中";
        expected.push_back({line, blanks + wide + 1});
        text += "<甲/>";
    }
    text += "</根>";
    // Guards the test's purpose: a shorter text would no longer reach across several stretches of
    // 4096 bytes.
    ASSERT_GT(text.size(), 4u * 4096u);
    CXmlDocument document;
    CXmlElements* children = Parse(document, text)->GetChildElements(1);
    ASSERT_EQ(children->GetCount(), expected.size());
    const unsigned count = children->GetCount();
    // Asks for line and column together first and then one by one; the three calls must agree with
    // each other as well as with the expected place.
    const auto check = [&](unsigned i, const char* order) {
        const CXmlElement* const child = children->GetAt(i);
        const CXmlElement::SourcePosition position = child->GetSourcePosition();
        EXPECT_EQ(position.line, expected[i].line) << order << ", element " << i;
        EXPECT_EQ(position.column, expected[i].column) << order << ", element " << i;
        EXPECT_EQ(child->GetSourceLine(), position.line) << order << ", element " << i;
        EXPECT_EQ(child->GetSourceColumn(), position.column) << order << ", element " << i;
    };
    for (unsigned i = 0; i < count; ++i)
        check(i, "in order");
    // The index is unsigned, so it is compared before it is decremented; `i >= 0` would hold
    // forever.
    for (unsigned i = count; i-- > 0;)
        check(i, "backwards");
    // The order wraps round the 1500 elements: a stride of 401 goes 0, 401, 802, 1203, 104.
    // Strides 7, 97 and 401 share no factor with 1500 and reach every element once, while 2
    // reaches the even ones twice.
    for (const unsigned stride : {2u, 7u, 97u, 401u}) {
        for (unsigned step = 0, i = 0; step < count; ++step, i = (i + stride) % count)
            check(i, "in strides");
    }
    // The two threads take neighbouring elements of one document, so their questions fall in the
    // same parts of the text at the same time.
    std::thread other([&] {
        for (unsigned i = 1; i < count; i += 2)
            check(i, "odd ones, another thread");
    });
    for (unsigned i = 0; i < count; i += 2)
        check(i, "even ones");
    // The thread uses the document and the expected places by reference, so it has to end before
    // they go out of scope.
    other.join();
}

TEST(SourcePosition, IsKnownForTranscodedText) {
    const std::string text = kasys::test::Utf16Bytes(u"<根>\n  <甲/></根>", true);
    CXmlDocument document;
    CXmlElement* root = Parse(document, text);
    EXPECT_EQ(root->GetChildElements(1)->GetAt(0)->GetSourceLine(), 2);
    EXPECT_EQ(root->GetChildElements(1)->GetAt(0)->GetSourceColumn(), 3);
}

TEST(SourcePosition, CountsCharactersAlongALongLine) {
    // One line of elements, each after a run of three-byte characters, the
    // line crossing several blocks of the index: every column counts characters.
    std::string text = "<根>";
    std::vector<int> expectedColumns;
    // The root's start tag takes columns 1 to 3, so what follows starts at 4.
    int column = 4;
    for (int i = 0; i < 400; ++i) {
        const int run = i % 13;
        for (int j = 0; j < run; ++j)
            text += "中";
        column += run;
        // Recorded after the run and before the tag. The first element is at 4 with no run; its
        // own 4 characters lead to 8, and a run of one puts the second at 9.
        expectedColumns.push_back(column);
        text += "<甲/>";
        column += 4;
    }
    text += "</根>";
    // Keeps the line long enough to cross at least two borders of 4096 bytes, where a column has
    // to be carried over from one stretch to the next.
    ASSERT_GT(text.size(), 2u * 4096u);
    CXmlDocument document;
    CXmlElements* children = Parse(document, text)->GetChildElements(1);
    ASSERT_EQ(children->GetCount(), expectedColumns.size());
    for (unsigned i = 0; i < children->GetCount(); ++i) {
        EXPECT_EQ(children->GetAt(i)->GetSourceLine(), 1) << "element " << i;
        EXPECT_EQ(children->GetAt(i)->GetSourceColumn(), expectedColumns[i]) << "element " << i;
    }
}

// Deep enough that a function calling itself once per level could run out of stack.
constexpr int kDepth = 100000;

// Start tags take 5 bytes and end tags 6, with no line ends between; the cut in the last of these
// tests relies on those sizes.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<层>";
    for (int i = 0; i < depth; ++i)
        text += "</层>";
    return text;
}

TEST(DeepDocument, LoadsWalksAndIsDestroyedWithoutRecursion) {
    const std::string text = Nested(kDepth);
    auto document = std::make_unique<CXmlDocument>();
    CXmlElement* element = Parse(*document, text);
    // The root is level 1. The innermost element has no child, which ends the loop with the depth
    // equal to the number of start tags.
    int depth = 1;
    while (element->GetChildElementCount() == 1) {
        element = element->GetChildElements(1)->GetAt(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(element->GetSourceLine(), 1);
    // Destroys the tree inside the test body, as a step of its own; `element` points into it and
    // is not used from here on.
    document.reset();
}

TEST(DeepDocument, CutOffFailsCleanly) {
    // All the start tags, 5 bytes each, and then 60 bytes, which are ten end tags of 6. The text
    // thus stops between two tags with 99,990 elements still open.
    const std::string text = Nested(kDepth).substr(0, std::size_t(kDepth) * 5 + 60);
    CXmlDocument document;
    EXPECT_EQ(document.LoadBuffer(text.data(), text.size()), 0);
    // Nothing of the partly read tree remains: the root is as empty as after any other failed
    // load.
    EXPECT_EQ(document.GetElementRoot()->GetChildElementCount(), 0);
}

// A text of several megabytes, which the document keeps in a block of its own
// aligned to huge pages: every value reads back, the last one at the block's
// end included, and a second load over the first replaces it whole.
TEST(LargeDocument, ReadsEveryValueUpToTheLastAndLoadsAgain) {
    // The row number is part of each value, so a value read from the wrong row shows.
    auto large = [](const char* word, int rows) {
        std::string text = "<表>";
        for (int i = 0; i < rows; ++i)
            text += "<行 名=\"" + std::string(word) + std::to_string(i) + "\"/>";
        return text + "</表>";
    };
    constexpr int kRows = 300'000;  // about 6 MB
    CXmlDocument document;
    // Both words take 6 bytes in UTF-8, so the two texts are equally long and rows left over from
    // the first load would show by their word.
    for (const char* word : {"水泥", "钢筋"}) {
        // The text is a temporary that is gone after this statement, so the values read below have
        // to come from what the document itself holds.
        CXmlElement* root = Parse(document, large(word, kRows));
        // Makes sure the text is larger than 4 MiB, the size this test is about, should the rows
        // ever be made fewer or shorter.
        ASSERT_GT(large(word, kRows).size(), std::size_t{4} << 20);
        CXmlElements* rows = root->GetChildElements(1);
        ASSERT_EQ(rows->GetCount(), unsigned{kRows});
        // The first two rows, the middle one and the last, number 299,999, whose value lies close
        // to the end of the text.
        for (unsigned i : {0u, 1u, unsigned{kRows} / 2, unsigned{kRows} - 1})
            EXPECT_EQ(rows->GetAt(i)->GetAttrValue(u"名", u"").ToUtf8(), word + std::to_string(i));
    }
}

}  // namespace
