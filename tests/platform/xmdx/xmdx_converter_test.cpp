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

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace {

using loom::access::CXmdxConverter;
using loom::access::CXmdxDocumentReader;
using loom::access::CXmdxMemoryReadStream;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using Bytes = std::vector<std::uint8_t>;

Bytes CompileText(const std::string& xml) {
    CXmlDocument document;
    EXPECT_NE(document.LoadBuffer(xml.data(), xml.size()), 0) << xml.substr(0, 200);
    return CXmdxConverter::Compile(*document.GetElementRoot());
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
        text += ")" + std::to_string(element->GetChildElementCount()) + ";";
        auto* children = element->GetChildElements(1);
        for (unsigned i = children->GetCount(); i-- > 0;)
            pending.push_back(children->GetAt(i));
    }
    return text;
}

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
    xml.reserve(std::size_t{7} * depth + 16);
    for (int i = 0; i < depth; ++i)
        xml += "<d>";
    xml += "<leaf v=\"end\"/>";
    for (int i = 0; i < depth; ++i)
        xml += "</d>";
    const Bytes compiled = CompileText(xml);
    const std::string dumped = DumpBytes(compiled);
    EXPECT_EQ(std::count(dumped.begin(), dumped.end(), '\n'), 2 * depth + 2);
    EXPECT_NE(dumped.find("<leaf v=\"end\"/>"), std::string::npos);
    EXPECT_EQ(CompileText(dumped), compiled);
}

}  // namespace
