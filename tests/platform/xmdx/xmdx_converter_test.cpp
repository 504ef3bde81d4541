#include <gtest/gtest.h>

#include <loom/Exception.h>
#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxDumpLines.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxNameTexts.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/AtomicFileWriter.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/xmdx/XmdxTestDocuments.h"
#include "tests/platform/xmdx/XmdxWriterBytes.h"
#include "tests/support/TempDir.h"

namespace {

using loom::access::CXmdxConverter;
using loom::access::CXmdxDocumentReader;
using loom::access::CXmdxMemoryReadStream;
using loom::access::CXmdxWriter;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlElements;
using Bytes = std::vector<std::uint8_t>;
using kasys::test::WriterBytes;

Bytes CompileText(const std::string& xml, std::uint16_t version = CXmdxWriter::kVersion2) {
    CXmlDocument document;
    EXPECT_NE(document.LoadBuffer(xml.data(), xml.size()), 0) << xml.substr(0, 200);
    return CXmdxConverter::Compile(*document.GetElementRoot(), version);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DumpBytes(const Bytes& bytes) {
    CXmdxMemoryReadStream stream(bytes);
    CXmdxDocumentReader document(&stream);
    return CXmdxConverter::Dump(document);
}

// Every element with its attributes, in document order, as read back by the
// XML library: "name(a=v,b=w)" per element, children after their parent.
std::string Describe(const std::string& xml) {
    CXmlDocument document;
    EXPECT_NE(document.LoadBuffer(xml.data(), xml.size()), 0);
    std::string text;
    std::vector<CXmlElement*> pending{document.GetElementRoot()};
    while (!pending.empty()) {
        CXmlElement* element = pending.back();
        pending.pop_back();
        text += element->GetElementName().ToUtf8() + "(";
        for (int i = 0; i < element->GetAttrCount(); ++i) {
            text +=
                element->GetAttrName(i).ToUtf8() + "=" + element->GetAttrValueAt(i).ToUtf8() + ",";
        }
        // The child count makes the flat text determine the tree: <a><b/><c/></a> gives
        // a()2;b()0;c()0; while <a><b><c/></b></a> gives a()1;b()1;c()0;.
        text += ")" + std::to_string(element->GetChildElementCount()) + ";";
        auto* children = element->GetChildElements(1);
        // Pushed last to first, so the first child is popped next and its whole subtree is written
        // before its siblings.
        for (unsigned i = children->GetCount(); i-- > 0;)
            pending.push_back(children->GetAt(i));
    }
    return text;
}

// Holds the cases a round trip could lose: empty values, attributes out of alphabetical order,
// siblings that share a name, escaped markup characters, and a line feed, tab and carriage return
// written as references.
const std::string kSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<材机分类 版本="1.0" 说明="">
  <Catalog 分类ID="" 名称="全部材机">
    <Item 分类ID="01" 名称="黑色及有色金属" 单位="t" 单价="4350.00">
      <Item 分类ID="0101" 名称="钢筋 &amp; 钢丝" 汇总名称="钢筋" 单位="t"/>
      <Item 名称="&lt;引号&quot;'&gt;" z="1" a="2" m="3"/>
    </Item>
    <分组 分类ID="02" 名称="换行&#10;制表&#9;回车&#13;"/>
  </Catalog>
  <Category>
    <Item 编号="01010101" 分类ID="0101"/>
    <Item 编号="01010101" 分类ID="0102"/>
  </Category>
</材机分类>
)";

TEST(XmdxConverterTest, DumpGivesBackElementsAttributesOrderAndValues) {
    const Bytes compiled = CompileText(kSample);
    const std::string dumped = DumpBytes(compiled);
    EXPECT_EQ(Describe(dumped), Describe(kSample));
    // Stricter than the comparison above: the dump must compile to the very same bytes, not just
    // to an equal tree.
    EXPECT_EQ(CompileText(dumped), compiled);
}

// The lines of a text, the first one 1.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines{""};
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The rest of a UTF-8 line from its character `column` (1-based) on.
std::string FromColumn(const std::string& line, int column) {
    std::size_t at = 0;
    for (int passed = 1; passed < column && at < line.size(); ++passed) {
        ++at;
        while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            ++at;
    }
    return line.substr(at);
}

// Values with references and names of several bytes a character come before
// the attributes placed.
TEST(XmdxConverterTest, DumpLinesPlaceEachAttributeWhereTheDumpWritesIt) {
    const Bytes compiled = CompileText(kSample);
    const std::vector<std::string> lines = LinesOf(DumpBytes(compiled));
    CXmdxMemoryReadStream stream(compiled);
    CXmdxDocumentReader document(&stream);
    const loom::access::CXmdxElmReader root(document);
    std::vector<loom::access::CXmdxElementView> elements{*root.Get()->GetView()};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::uint32_t child = 0; child < elements[i].ChildCount(); ++child)
            elements.push_back(elements[i].Child(child));
    }
    std::vector<std::uint64_t> records;
    for (const auto& element : elements)
        records.push_back(element.Offset());
    const loom::access::CXmdxDumpLines positions(document, records);
    loom::access::CXmdxNameTexts names;
    int placed = 0;
    for (const auto& element : elements) {
        const auto tag = positions.Of(element.Offset());
        std::uint32_t index = 0;
        element.ForEachRawAttr([&](const loom::access::CXmdxElementView::RawAttr& attr) {
            const auto at = positions.Of(element.Offset(), index++);
            ASSERT_EQ(at.line, tag.line);
            ASSERT_LT(static_cast<std::size_t>(at.line), lines.size());
            const std::string name = names.Of(attr.name)->ToUtf8();
            EXPECT_EQ(FromColumn(lines[at.line], at.column).substr(0, name.size() + 1), name + "=")
                << lines[at.line] << " column " << at.column;
            ++placed;
        });
        // No such attribute: the start tag.
        EXPECT_EQ(positions.Of(element.Offset(), element.AttrCount()).column, tag.column);
    }
    EXPECT_EQ(placed, 22);
    EXPECT_EQ(names.Of("\xFF"), nullptr);  // no GBK sequence
}

TEST(XmdxConverterTest, NamesAreStoredInCodePage936) {
    const Bytes compiled = CompileText("<根 名称=\"值\"/>");
    const std::string gbkName = "\xB8\xF9";          // 根
    const std::string gbkAttr = "\xC3\xFB\xB3\xC6";  // 名称
    const std::string stored(compiled.begin(), compiled.end());
    EXPECT_NE(stored.find(gbkName), std::string::npos);
    EXPECT_NE(stored.find(gbkAttr), std::string::npos);
    // WalkAll copies names as stored but converts values to UTF-8, so the expected text mixes GBK
    // names with a UTF-8 value.
    EXPECT_EQ(kasys::test::WalkAll(compiled), "<" + gbkName + " " + gbkAttr + "=值></>");
}

// Each name's text is decoded once and given again on a repeat; bytes that
// are not GBK give none, on a repeat too.
TEST(XmdxConverterTest, NameTextsAreTheGbkNamesDecodedOnce) {
    loom::access::CXmdxNameTexts names;
    const CString* first = names.Of("\xC3\xFB\xB3\xC6");  // 名称
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ToUtf8(), "名称");
    EXPECT_EQ(names.Of(std::string("\xC3\xFB\xB3\xC6")), first);
    EXPECT_EQ(names.Of("Name")->ToUtf8(), "Name");
    EXPECT_EQ(names.Of("\xC3\xFB")->ToUtf8(), "名");
    EXPECT_EQ(names.Of("\xFF"), nullptr);
    EXPECT_EQ(names.Of("\xFF"), nullptr);
    EXPECT_EQ(names.Of("\xC3\xFB\xB3\xC6"), first);
}

TEST(XmdxConverterTest, InputEncodingDoesNotMatter) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><材料 单位=\"吨\"/>";
    // The same document in GBK.
    const std::string gbk =
        "<?xml version=\"1.0\" encoding=\"GBK\"?><\xB2\xC4\xC1\xCF \xB5\xA5\xCE\xBB=\"\xB6\xD6\"/>";
    EXPECT_EQ(CompileText(gbk), CompileText(utf8));
}

TEST(XmdxConverterTest, NameOutsideCodePage936IsAnErrorNamingIt) {
    // The first document has the bad name on an attribute, the second on an element. Code page 936
    // contains ф but not ก, so the second message has to name ก.
    for (const std::string xml : {"<a>\n<b 가격=\"1\"/></a>", "<a><名><ф/><ก/></名></a>"}) {
        try {
            CompileText(xml);
            ADD_FAILURE() << "no error for " << xml;
        } catch (const loom::Exception& error) {
            const std::string message = error.what();
            const bool namesIt =
                message.find("가격") != std::string::npos || message.find("ก") != std::string::npos;
            EXPECT_TRUE(namesIt) << message;
        }
    }
}

TEST(XmdxConverterTest, EmptyDocumentDumpsAsTheDeclaration) {
    EXPECT_EQ(DumpBytes({}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

TEST(XmdxConverterTest, DeepDocumentIsCompiledAndDumped) {
    const int depth = kasys::test::kDeepDocumentDepth;
    std::string xml;
    // Each level takes seven characters, three to open and four to close; the leaf takes 15.
    xml.reserve(std::size_t{7} * depth + 16);
    for (int i = 0; i < depth; ++i)
        xml += "<d>";
    xml += "<leaf v=\"end\"/>";
    for (int i = 0; i < depth; ++i)
        xml += "</d>";
    const Bytes compiled = CompileText(xml);
    const std::string dumped = DumpBytes(compiled);
    // One line for the declaration, one for the leaf and two for each d, so 1,000,000 levels give
    // 2,000,002 line feeds.
    EXPECT_EQ(std::count(dumped.begin(), dumped.end(), '\n'), 2 * depth + 2);
    EXPECT_NE(dumped.find("<leaf v=\"end\"/>"), std::string::npos);
    EXPECT_EQ(CompileText(dumped), compiled);
}

struct CompileCase {
    const char* what;
    std::string xml;
};

void PrintTo(const CompileCase& compileCase, std::ostream* out) {
    *out << compileCase.what;
}

std::string ManyAttributes() {
    std::string xml = "<r>";
    for (int element = 0; element < 3; ++element) {
        xml += "<e";
        for (int i = 0; i < 40; ++i)
            xml += " a" + std::to_string((i * 7 + element) % 40) + "=\"" + std::to_string(i) + "\"";
        xml += "/>";
    }
    return xml + "</r>";
}

// Levels with text between the tags and an attribute at each.
std::string DeepWithText() {
    std::string xml;
    for (int i = 0; i < 10000; ++i)
        xml += "<d n=\"" + std::to_string(i % 3) + "\">t";
    for (int i = 0; i < 10000; ++i)
        xml += "</d><e/>";
    return "<r>" + xml + "</r>";
}

// More records and attributes than the first blocks of the spool hold, so
// that they lie across blocks, and values longer than its largest block.
std::string ManyElements() {
    std::string xml = "<r>";
    for (int i = 0; i < 20000; ++i) {
        xml += "<e i=\"" + std::to_string(i) + "\" 名称=\"钢筋" + std::to_string(i % 13) + "\"";
        for (int j = 0; j < 8; ++j)
            xml += " a" + std::to_string(j) + "=\"" + std::to_string(i * j) + "\"";
        xml += "/>";
    }
    return xml + "</r>";
}

std::string LongValues() {
    return "<r a=\"" + std::string(5 << 20, 'x') + "\"><e b=\"1\"/><e c=\"" +
           std::string(3 << 20, 'y') + "钢\"/></r>";
}

// Large documents, whose subtrees are encoded side by side (from 256 KiB of
// text on, on a machine of more than one processor) and put together by the
// walk above them: what a single walk gives is what the writer gives.

// `items` children of the root, each with a child, the names of both drawn
// from a pool of `pool` that grows along the document, so that each part of
// it first meets its names in an order of its own, and new names come after
// the first parts; a last element repeats one and adds `late` new ones. The
// name table has 3 * pool + 6 + late names.
std::string NamesMetLate(int items, int pool, int late) {
    std::string xml = "<r a=\"1\">";
    for (int i = 0; i < items; ++i) {
        const int names = 1 + i * pool / items;
        const std::string element = "e" + std::to_string((i * 7) % names);
        xml += "<" + element + " n" + std::to_string(i % names) + "=\"" + std::to_string(i) +
               "\" n" + std::to_string((i * 3) % names) + "x=\"钢筋\"><c" + std::to_string(i % 3) +
               " " + element + "=\"v\"/>text</" + element + ">";
    }
    xml += "<late n0=\"x\"";
    for (int i = 0; i < late; ++i)
        xml += " 新" + std::to_string(i) + "=\"y\"";
    return xml + "/></r>";
}

// Values of every form among the attributes of a large document: ASCII,
// Latin-1 in one byte, Chinese in two, lengths whose form takes one, two and
// three bytes.
std::string EveryValueForm() {
    const std::string values[] = {"",
                                  "4350.00",
                                  "café",
                                  "钢筋 HRB400",
                                  std::string(63, 'a'),
                                  std::string(64, 'b'),
                                  std::string(300, 'c') + "é",
                                  std::string(8200, 'd'),
                                  "钢" + std::string(5000, 'e')};
    std::string xml = "<r>";
    for (int i = 0; i < 600; ++i) {
        xml += "<e";
        for (int j = 0; j < 4; ++j) {
            xml += " a" + std::to_string((i + j) % 5) + "=\"" + values[(i * 4 + j) % 9] + "\"";
        }
        xml += "/>";
    }
    return xml + "</r>";
}

// One subtree far larger than its siblings, nested, beside chains: the
// cut goes deeper where the text is.
std::string UnevenSubtrees() {
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += "<item 编号=\"" + std::to_string(i) + "\" 名称=\"钢筋\"><sub v=\"1\"/></item>";
    std::string chains;
    for (int chain = 0; chain < 40; ++chain) {
        for (int i = 0; i < 100; ++i)
            chains += "<d n=\"" + std::to_string(i) + "\">";
        for (int i = 0; i < 100; ++i)
            chains += "</d>";
    }
    return "<r><small a=\"1\"/><big><inner>" + big + "</inner><tail t=\"2\"/></big>" + chains +
           "<!-- between --><small b=\"2\"/></r>";
}

const CompileCase kCompileCases[] = {
    {"AsciiValues", R"(<r a="1" b="xyz" c=""/>)"},
    {"Latin1ValuesInOneByte", R"(<r v="café ÿ" w="&#xA0;" x="a&#xFF;"/>)"},
    {"ChineseValuesInTwo", R"(<材料 名称="钢筋 HRB400" 单位="吨" 单价="4350.00"/>)"},
    {"SupplementaryCharacters", R"(<r v="😀x" w="&#x1F600;"/>)"},
    {"References", R"(<r v="&lt;&amp;&gt;&quot;&apos;&#9;&#10;&#x4E2D;" w="&#13;"/>)"},
    {"LoneSurrogateReference", R"(<r v="&#xD800;" w="a&#xDFFF;b"/>)"},
    {"WhiteSpaceInValues", "<r v=\"a\r\nb\tc\n\" w=\" \"/>"},
    {"TextCdataCommentsAndInstructionsAreLeftOut",
     "<?xml version=\"1.0\"?>\n<!-- before -->\n<?pi before?>\n<r>text<![CDATA[<x a=\"1\"/>]]>"
     "<!-- c --><a/>more<?pi y?><b k=\"v\">t<c/>u</b>&amp;</r>\n<!-- after -->"},
    {"AttributesInChangingOrders",
     R"(<r><a x="1" y="2"/><a y="3" x="4"/><a x="5"/><b x="6"/><a z="" x="7" y="8" w="9"/><a/></r>)"},
    {"ChildrenInChangingOrders", "<r><a><b/><c/></a><a><c/><b/></a><b><a/></b><a/></r>"},
    {"ElementAndAttributeOfOneName", R"(<n n="1"><n n="2" m="3"><m n="4"/></n><m/></n>)"},
    {"NestedAndSiblings", R"(<r><a><b><c/></b></a><a><b/><b><c d="e"/></b></a><f/></r>)"},
    {"ManyAttributes", ManyAttributes()},
    {"DeepWithText", DeepWithText()},
    {"ManyElements", ManyElements()},
    {"LongValues", LongValues()},
    {"LargeWithNamesMetLate", NamesMetLate(6000, 10, 1)},
    {"LargeWith128Names", NamesMetLate(6000, 40, 2)},
    {"LargeWith129Names", NamesMetLate(6000, 40, 3)},
    {"LargeWithEveryValueForm", EveryValueForm()},
    {"LargeWithUnevenSubtrees", UnevenSubtrees()},
};

class XmdxCompileTest : public ::testing::TestWithParam<CompileCase> {};

// Both versions, against the writer fed through the element handles.
TEST_P(XmdxCompileTest, GivesTheWritersBytes) {
    CXmlDocument document;
    ASSERT_NE(document.LoadBuffer(GetParam().xml.data(), GetParam().xml.size()), 0);
    for (const std::uint16_t version : {CXmdxWriter::kVersion1, CXmdxWriter::kVersion2}) {
        EXPECT_EQ(CXmdxConverter::Compile(*document.GetElementRoot(), version),
                  WriterBytes(*document.GetElementRoot(), version))
            << "version " << version;
    }
}

// Written to a file as it goes: the same bytes as in memory.
TEST_P(XmdxCompileTest, WritesTheSameBytesToAFile) {
    CXmlDocument document;
    ASSERT_NE(document.LoadBuffer(GetParam().xml.data(), GetParam().xml.size()), 0);
    const kasys::test::TempDir folder;
    for (const std::uint16_t version : {CXmdxWriter::kVersion1, CXmdxWriter::kVersion2}) {
        const std::filesystem::path path = folder.path() / "out.xmdx";
        loom::commkit::CAtomicFileWriter file(CString::FromUtf8(path.string()));
        CXmdxConverter::Compile(*document.GetElementRoot(), file, version);
        ASSERT_TRUE(file.Commit()) << file.GetError().ToUtf8();
        const Bytes bytes = CXmdxConverter::Compile(*document.GetElementRoot(), version);
        EXPECT_EQ(ReadFile(path), std::string(bytes.begin(), bytes.end())) << "version " << version;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, XmdxCompileTest, ::testing::ValuesIn(kCompileCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A tree changed through the element handles after loading: renamed
// elements, set and added attributes and appended children, whose names and
// values pugixml keeps apart from the loaded text.
TEST(XmdxConverterTest, ChangedTreeGivesTheWritersBytes) {
    CXmlDocument document;
    const std::string xml = R"(<r a="1"><b c="2"/><b/></r>)";
    ASSERT_NE(document.LoadBuffer(xml.data(), xml.size()), 0);
    CXmlElement& root = *document.GetElementRoot();
    root.SetAttrValue(u"a", u"钢筋");
    root.SetAttrValue(u"新", u"x");
    CXmlElements& children = *root.GetChildElements(1);
    children.GetAt(0)->SetElementName(u"分类");
    CXmlElement& added = *children.Add();
    added.SetElementName(u"b");
    added.SetAttrValue(u"c", u"3");
    added.GetChildElements(1)->Add()->SetElementName(u"d");
    for (const std::uint16_t version : {CXmdxWriter::kVersion1, CXmdxWriter::kVersion2})
        EXPECT_EQ(CXmdxConverter::Compile(root, version), WriterBytes(root, version)) << version;
    EXPECT_EQ(kasys::test::WalkAll(CXmdxConverter::Compile(root)),
              "<r a=钢筋 " + kasys::test::Gbk("新") + "=x><" + kasys::test::Gbk("分类") +
                  " c=2></><b></><b c=3><d></></></>");
}

// A large tree changed after loading: renamed elements and appended ones lie
// outside the loaded text, where the cut into runs cannot measure them.
TEST(XmdxConverterTest, LargeChangedTreeGivesTheWritersBytes) {
    CXmlDocument document;
    const std::string xml = NamesMetLate(6000, 10, 1);
    ASSERT_NE(document.LoadBuffer(xml.data(), xml.size()), 0);
    CXmlElements& children = *document.GetElementRoot()->GetChildElements(1);
    for (unsigned i = 0; i < children.GetCount(); i += 97) {
        CXmlElement& child = *children.GetAt(i);
        child.SetElementName(i % 2 ? u"分类" : u"e1");
        child.SetAttrValue(u"新", u"钢筋");
        child.GetChildElements(1)->Add()->SetElementName(u"added");
    }
    children.Add()->SetElementName(u"last");
    CXmlElement& root = *document.GetElementRoot();
    for (const std::uint16_t version : {CXmdxWriter::kVersion1, CXmdxWriter::kVersion2})
        EXPECT_EQ(CXmdxConverter::Compile(root, version), WriterBytes(root, version)) << version;
}

// Counted by hand from the layout of version 2.
TEST(XmdxConverterTest, SmallestDocumentsHaveTheirBytes) {
    const std::string header("XMDX\x02\x00\x00\x00", 8);
    const std::string tableAt = std::string("\x10\x00\x00\x00", 4);
    const Bytes root = CompileText("<r/>");
    EXPECT_EQ(std::string(root.begin(), root.end()), header + std::string("\x13\x00\x00\x00", 4) +
                                                         tableAt + "\x01\x01r" +
                                                         std::string("\x03\x00\x00\x00", 4));
    const Bytes attribute = CompileText("<r a=\"b\"/>");
    EXPECT_EQ(std::string(attribute.begin(), attribute.end()),
              header + std::string("\x15\x00\x00\x00", 4) + tableAt +
                  "\x02\x01r\x01"
                  "a" +
                  std::string("\x06\x00\x01\x00\x01\x02"
                              "b",
                              7));
}

// The name is looked up where it stands, after lines of other markup.
TEST(XmdxConverterTest, NameOutsideCodePage936IsNamedWithItsLine) {
    const struct {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!-- a\nb -->\n<a>\n<b/><b>text\n<가 v=\"1\"/></b></a>",
         "element name \"가\" (line 6) cannot be written in code page 936 (GBK)"},
        {"<a>\n<b x=\"1\"/>\n<b x=\"2\"\n   가격=\"1\"/></a>",
         "attribute name \"가격\" (line 3) cannot be written in code page 936 (GBK)"},
    };
    for (const auto& [xml, message] : cases) {
        for (const std::uint16_t version : {CXmdxWriter::kVersion1, CXmdxWriter::kVersion2}) {
            try {
                CompileText(xml, version);
                ADD_FAILURE() << "no error for " << xml;
            } catch (const loom::Exception& error) {
                EXPECT_EQ(std::string(error.what()), message);
            }
        }
    }
}

// A large document, one element a line: under the root two halves of
// `items` lines each, then the lines that `replaced` gives (by their number
// from 1) in place of these.
std::string LargeInLines(int items, const std::vector<std::pair<int, std::string>>& replaced) {
    std::vector<std::string> lines{"<r>", "<a>"};
    for (int i = 0; i < items; ++i)
        lines.push_back("<e 编号=\"" + std::to_string(i) + "\" 名称=\"热轧带肋钢筋 HRB400\"/>");
    lines.insert(lines.end(), {"</a>", "<b k=\"1\">"});
    for (int i = 0; i < items; ++i)
        lines.push_back("<e 编号=\"" + std::to_string(i) + "\"/>");
    lines.insert(lines.end(), {"</b>", "</r>"});
    for (const auto& [line, text] : replaced)
        lines.at(static_cast<std::size_t>(line - 1)) = text;
    std::string xml;
    for (const std::string& line : lines)
        xml += line + "\n";
    return xml;
}

// The first name in document order is named, wherever the parts of the
// tree were encoded: each half is cut into runs, the root and the halves
// are walked above them.
TEST(XmdxConverterTest, LargeDocumentNamesItsFirstNameOutsideCodePage936) {
    constexpr int kItems = 5000;
    constexpr int kB = kItems + 4;  // the line of <b>
    const struct {
        const char* what;
        std::vector<std::pair<int, std::string>> replaced;
        std::string message;
    } cases[] = {
        {"in a run", {{4000, "<가 n=\"1\"/>"}}, "element name \"가\" (line 4000)"},
        {"in two runs",
         {{kB + 3000, "<e 가격=\"1\"/>"}, {3000, "<e 값=\"1\"/>"}},
         "attribute name \"값\" (line 3000)"},
        {"above the runs after one",
         {{kB, "<b 가격=\"1\">"}, {kB + 10, "<가/>"}, {kItems, "<e ก=\"1\"/>"}},
         "attribute name \"ก\" (line 5000)"},
        {"above the runs before them",
         {{kB, "<b 가격=\"1\">"}, {kB + 10, "<가/>"}},
         "attribute name \"가격\" (line 5004)"},
        {"at the root", {{1, "<r 가=\"1\">"}, {100, "<값/>"}}, "attribute name \"가\" (line 1)"},
    };
    for (const auto& [what, replaced, message] : cases) {
        const std::string xml = LargeInLines(kItems, replaced);
        try {
            CompileText(xml);
            ADD_FAILURE() << "no error " << what;
        } catch (const loom::Exception& error) {
            EXPECT_EQ(std::string(error.what()),
                      message + " cannot be written in code page 936 (GBK)")
                << what;
        }
    }
}

}  // namespace
