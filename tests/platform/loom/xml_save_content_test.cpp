// Documents that well-formed XML 1.0 cannot hold are never written: names that
// are not XML names, repeated attributes, and characters that XML 1.0 does not
// allow. The save fails, writes nothing and says what and where.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "LoomTestFiles.h"
#include "SaveTestFiles.h"
#include "loom/access/XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using kasys::test::AddItem;
using kasys::test::ReadBytes;
using kasys::test::ScratchFolder;
using kasys::test::TreeOf;
using kasys::test::Wide;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlSaveFailure;
using loom::access::CXmlSaveResult;
using loom::access::DOC_FORMAT_AUTO;

// A document made in some way, and the description its save must give.
struct Unwritable {
    // Doubles as the suffix of the test's name, where gtest takes only letters, digits and
    // underscores and wants each name once in the suite.
    const char* what;
    // Runs inside the test, on that test's own new document. The table itself holds only the
    // closures, so no document is made while statics are initialised.
    std::function<void(CXmlDocument&)> made;
    // Looked up as a substring of the whole description, so an entry may give just the part that
    // matters to it, such as "holds U+001B".
    const char* description;
};

// gtest finds this overload by argument-dependent lookup. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const Unwritable& content, std::ostream* out) {
    *out << content.what;
}

// The value is captured by copy because the closure lives in a static table long after the
// argument is gone.
std::function<void(CXmlDocument&)> Value(std::u16string value) {
    return [value](CXmlDocument& document) {
        // A writable item comes first, so the fault lies in the second one and the description has
        // to count: the path ends in Item[2], not in Item.
        AddItem(document, u"第一", u"好");
        AddItem(document, u"第二", value.c_str());
    };
}

// Adds a child to the root and gives it the bad name. The root of a new document is called "root",
// so the name "a b" is reported under /root/a b.
std::function<void(CXmlDocument&)> ElementName(std::u16string name) {
    return [name](CXmlDocument& document) {
        document.GetElementRoot()->GetChildElements(1)->Add()->SetElementName(name.c_str());
    };
}

// Puts the bad name on the root itself with a harmless value, so that the name is the only thing
// left to refuse.
std::function<void(CXmlDocument&)> AttributeName(std::u16string name) {
    return [name](CXmlDocument& document) {
        document.GetElementRoot()->SetAttrValue(name.c_str(), u"值");
    };
}

// Covers what the parser lets through: the text must load, and only the save afterwards refuses
// it. ASSERT_EQ returns from the lambda alone, so after a failed load the calling test still goes
// on to its own checks.
std::function<void(CXmlDocument&)> Loaded(std::string text) {
    return [text](CXmlDocument& document) {
        ASSERT_EQ(document.LoadBuffer(text.data(), text.size()), 1);
    };
}

const Unwritable kUnwritable[] = {
    {"StartOfHeading", Value(u"a\u0001b"),
     "element /root/Item[2]: attribute \"Value\" holds U+0001, which XML 1.0 does not allow"},
    {"Escape", Value(u"\u001B[0m"), "holds U+001B"},
    {"UnitSeparator", Value(u"\u001F"), "holds U+001F"},
    {"LoneHighSurrogate", Value(u"\xD800x"), "holds U+D800 (a lone surrogate)"},
    {"LoneLowSurrogate", Value(u"x\xDC00"), "holds U+DC00 (a lone surrogate)"},
    {"ReversedPair", Value(u"\xDC00\xD800"), "holds U+DC00 (a lone surrogate)"},
    {"NonCharacterFFFE", Value(u"\uFFFE"), "holds U+FFFE"},
    {"NonCharacterFFFF", Value(u"\uFFFF"), "holds U+FFFF"},
    {"EmptyElementName", [](CXmlDocument& d) { d.GetElementRoot()->GetChildElements(1)->Add(); },
     "element /root/: the element name is empty, which no XML name is"},
    {"ElementNameWithABlank", ElementName(u"a b"),
     "element /root/a b: the element name \"a b\" is not an XML name: U+0020 cannot be "
     "character 2 of a name"},
    {"ElementNameStartingWithADigit", ElementName(u"1a"), "U+0031 cannot be character 1"},
    {"ElementNameStartingWithAHyphen", ElementName(u"-a"), "U+002D cannot be character 1"},
    {"ElementNameWithAControl", ElementName(u"a\u0007"), "U+0007 cannot be character 2"},
    {"ElementNameWithALoneSurrogate", ElementName(u"名\xD83D"),
     "U+D83D (a lone surrogate) cannot be character 2"},
    {"RootRenamedEmpty", [](CXmlDocument& d) { d.GetElementRoot()->SetElementName(u""); },
     "element /: the element name is empty"},
    {"EmptyAttributeName", AttributeName(u""),
     "element /root: the attribute name is empty, which no XML name is"},
    {"AttributeNameWithAnEqualsSign", AttributeName(u"a=b"), "U+003D cannot be character 2"},
    {"LoadedCharacterReference", Loaded("<配置><项 值=\"&#1;\"/></配置>"),
     "element /配置/项: attribute \"值\" holds U+0001"},
    {"LoadedSurrogateReference", Loaded("<配置 值=\"&#xD800;\"/>"),
     "holds U+D800 (a lone surrogate)"},
    {"LoadedTextReference", Loaded("<配置><项/><项>&#xFFFF;</项></配置>"),
     "element /配置/项[2]: the text holds U+FFFF"},
    {"LoadedCdata", Loaded("<配置><![CDATA[\x1B]]></配置>"),
     "element /配置: the text holds U+001B"},
    {"LoadedRepeatedAttribute", Loaded("<配置 甲=\"1\" 乙=\"2\" 甲=\"3\"/>"),
     "element /配置: attribute \"甲\" appears twice"},
};

class UnwritableContentTest : public testing::TestWithParam<Unwritable> {};

// Here the target exists already. The companion test below covers a target that does not, where a
// stray new file would be the sign of a fault.
TEST_P(UnwritableContentTest, FailsAndLeavesTheFileAsItWas) {
    ScratchFolder folder;
    const fs::path path = folder.Write("配置.xml", "<原来/>");
    // Taken after the old file is written and before the save, so the comparison below catches a
    // changed file as well as a temporary one left beside it.
    const auto before = TreeOf(folder.path());
    CXmlDocument document;
    GetParam().made(document);

    EXPECT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 0);
    EXPECT_EQ(TreeOf(folder.path()), before);
    const CXmlSaveResult& result = document.GetSaveResult();
    EXPECT_FALSE(result.ok);
    // Tells a document that cannot be written from a file that cannot be written, which is kFile.
    // A caller can thus know whether another path would help.
    EXPECT_EQ(result.failure, CXmlSaveFailure::kContent);
    EXPECT_EQ(result.path, Wide(path));
    // The full description is streamed on failure, since a find that misses would otherwise print
    // only two numbers.
    EXPECT_NE(result.description.ToUtf8().find(GetParam().description), std::string::npos)
        << result.description.ToUtf8();
}

// The folder starts empty and must end empty, which rules out both the target and any temporary
// file.
TEST_P(UnwritableContentTest, FailsWithoutCreatingAFile) {
    ScratchFolder folder;
    CXmlDocument document;
    GetParam().made(document);
    EXPECT_EQ(document.SaveFile(Wide(folder.path() / "新.xml"), DOC_FORMAT_AUTO), 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Documents, UnwritableContentTest, testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.what); });

// Characters and names at the edges of what XML 1.0 allows are written, and
// read back the same.
TEST(SaveContent, WritesEverythingThatXmlAllows) {
    // Each entry sits on a border of the allowed ranges: U+0020, U+D7FF, U+E000, U+FFFD, U+10000
    // and U+10FFFF. U+FDD0 and U+1FFFE are noncharacters in Unicode, yet XML 1.0 allows them. Tab,
    // line feed and return are the only allowed characters below U+0020; XML turns raw ones in an
    // attribute into blanks on reading, so they must be written in a form that survives this.
    const std::vector<std::u16string> values = {
        u"\t\n\r",
        u"\u0020\u007F\u0080\u0085\u009F",
        u"\uD7FF\uE000\uFFFD",
        u"\U00010000\U0010FFFF",
        u"\uFDD0\U0001FFFE",
    };
    // Some characters may open a name and others may only follow: "_" and ":" stand first here,
    // while "-", ".", U+00B7 and U+0300 come after a letter. U+10000 and U+EFFFF are the two ends
    // of the last range of name characters.
    const std::vector<std::u16string> names = {
        u"_", u":前缀", u"a-b.c", u"x\u00B7y\u0300", u"\u00C0\u037F\u200C", u"\U00010000\U000EFFFF",
    };
    ScratchFolder folder;
    const fs::path path = folder.path() / "边界.xml";
    CXmlDocument written;
    // Values are added before names, and the reading half relies on this order: value i is child
    // i, and name i is child values.size() + i.
    for (const auto& value : values)
        AddItem(written, u"值", value.c_str());
    for (const auto& name : names)
        written.GetElementRoot()->GetChildElements(1)->Add()->SetElementName(name.c_str());
    ASSERT_EQ(written.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1)
        << written.GetSaveResult().description.ToUtf8();

    CXmlDocument read;
    ASSERT_EQ(read.LoadFile(Wide(path), DOC_FORMAT_AUTO), 1)
        << read.GetLoadResult().description.ToUtf8();
    auto* children = read.GetElementRoot()->GetChildElements(1);
    // Must stop the test on a mismatch, because the loops below index by these sizes. With 5
    // values and 6 names the root has 11 children.
    ASSERT_EQ(children->GetCount(), values.size() + names.size());
    for (unsigned i = 0; i < values.size(); ++i)
        EXPECT_EQ(children->GetAt(i)->GetAttrValue(u"Value", u""), CString(values[i])) << i;
    // The offset skips the value items, so with 5 of them the name "_" is looked for at index 5.
    for (unsigned i = 0; i < names.size(); ++i)
        EXPECT_EQ(children->GetAt(values.size() + i)->GetElementName(), CString(names[i])) << i;
}

// A refused save must leave the document usable: its content stays, and the next save starts with
// a new result.
TEST(SaveContent, AFixedDocumentIsWrittenAgain) {
    ScratchFolder folder;
    const fs::path path = folder.path() / "配置.xml";
    CXmlDocument document;
    AddItem(document, u"名", u"坏\u0001");
    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 0);
    // Replaces only the offending value, in the same document object, so the second save shows
    // that nothing of the first refusal sticks.
    document.GetElementRoot()->GetChildElements(1)->GetAt(0)->SetAttrValue(u"Value", u"好");
    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);
    EXPECT_TRUE(document.GetSaveResult().ok);
    EXPECT_EQ(document.GetSaveResult().failure, CXmlSaveFailure::kNone);
    EXPECT_NE(ReadBytes(path).find("Value=\"好\""), std::string::npos);
}

// What a save refuses, made writable: U+FFFD in place of each character that
// XML 1.0 does not allow, everything else as it was; a text that can be
// written gives nothing.
struct WritableCase {
    const char* label;
    std::u16string text;
    std::u16string writable;
};

TEST(SaveContent, AWritableTextHasAReplacementForEachForbiddenCharacter) {
    // The literal u"a\xD800" u"b" is split because a \x escape takes every hex digit that follows,
    // and "b" is one. A valid pair stays whole while a lone half becomes U+FFFD: the units D83D
    // DE00 D83D give 😀 and one replacement. A reversed pair counts as two lone halves and gives
    // two.
    const std::vector<WritableCase> cases = {
        {"LoneHighSurrogate",
         u"a\xD800"
         u"b",
         u"a\uFFFDb"},
        {"LoneLowSurrogateAtTheEnd", u"a\xDC00", u"a\uFFFD"},
        {"ReversedPair", u"\xDC00\xD800", u"\uFFFD\uFFFD"},
        {"ControlsAndNonCharacters", u"\x01\t\n\r\x1F\uFFFE\uFFFF",
         u"\uFFFD\t\n\r\uFFFD\uFFFD\uFFFD"},
        {"PairBesideLoneSurrogate", u"\xD83D\xDE00\xD83D", u"😀\uFFFD"},
        {"EdgesOfTheCommonRange", u"\x1F \uD7FF\xD800\uE000", u"\uFFFD \uD7FF\uFFFD\uE000"},
    };
    for (const WritableCase& c : cases) {
        const std::optional<std::u16string> writable = loom::access::XmlWritableText(c.text);
        // Stops before the dereference below, which would be undefined on an empty optional.
        ASSERT_TRUE(writable.has_value()) << c.label;
        EXPECT_EQ(*writable, c.writable) << c.label;
        // Ties the two functions together: what the replacement gives must pass the check that
        // finds forbidden characters.
        EXPECT_FALSE(loom::access::XmlTextFault(CString(*writable)).has_value()) << c.label;
    }
    // U+FFFD is itself an allowed character, so a text that already holds it needs no change. An
    // empty text has nothing to replace either.
    for (const std::u16string& text : {std::u16string(), std::u16string(u"D:\\造价😀\t\uFFFD")})
        EXPECT_FALSE(loom::access::XmlWritableText(text).has_value());
}

// The scan of a value's bytes before a check of its characters: it lets pass
// no text that a replacement would change, wherever in the text the character
// lies (within or across the words it reads, or in the bytes after them).
struct AsIsCase {
    const char* label;
    std::string character;  // UTF-8, or the bytes the parser keeps for one
    // False does not mean forbidden. It only means that the scan cannot vouch for the text and
    // leaves it to the check of characters.
    bool asIs;
};

TEST(SaveContent, AScanOfTheBytesPassesOnlyTextsThatNeedNoReplacement) {
    // The bytes ED A0 80 are the three-byte form of U+D800, which valid UTF-8 never holds. Hangul
    // up to U+D7FF shares the lead byte ED with the surrogates, and U+FFFD shares EF BF with
    // U+FFFE, which is why allowed characters there may be held back too.
    const std::vector<AsIsCase> cases = {
        {"Ascii", "a", true},
        {"Space", " ", true},
        {"Chinese", "造", true},
        {"FourBytes", "😀", true},
        {"LastBeforeTheRangeOfED", "\xEC\xBF\xBF", true},
        {"PrivateUse", "\xEE\x80\x80", true},
        {"Control", "\x01", false},
        {"LastControl", "\x1F", false},
        {"TabLineFeedReturn", "\t", false},  // allowed, left to the check
        {"Hangul", "\xED\x9F\xBF", false},   // U+D7FF: allowed, left to the check
        {"LoneSurrogate", "\xED\xA0\x80", false},
        {"Replacement", "\xEF\xBF\xBD", false},  // allowed, left to the check
        {"NonCharacter", "\xEF\xBF\xBE", false},
    };
    for (const AsIsCase& c : cases) {
        // The filler is 17 bytes in all, so the length stays the same while the character moves
        // from the first place to the last. With words of eight bytes, a three-byte character at 6
        // fills bytes 6 to 8 and so lies across two words.
        for (std::size_t at = 0; at <= 17; ++at) {
            const std::string text = std::string(at, 'x') + c.character + std::string(17 - at, 'y');
            EXPECT_EQ(loom::access::XmlWritableAsIs(text), c.asIs) << c.label << " at " << at;
            // Only a pass needs confirming: a wrong pass would let a forbidden character be
            // written, while a needless refusal merely costs the slower check.
            if (loom::access::XmlWritableAsIs(text)) {
                EXPECT_FALSE(loom::access::XmlWritableText(CString::FromUtf8(text).view()))
                    << c.label;
            }
        }
    }
    EXPECT_TRUE(loom::access::XmlWritableAsIs(""));
    EXPECT_TRUE(loom::access::XmlWritableAsIs("D:\\造价\\工程😀"));
}

}  // namespace
