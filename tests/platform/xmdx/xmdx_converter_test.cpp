/*
 * Compiles XML text to XMDX bytes, dumps the bytes back to XML, and checks that the content
 * survives. CompileText and DumpBytes are the two directions; the round-trip tests chain them and
 * compare the bytes of a second compile, and for the sample also the flat text that Describe makes
 * of each XML. The other tests look at the code page of stored names, the encoding of the input,
 * names that cannot be stored and the empty document.
 */
#include <gtest/gtest.h>

#include <loom/Exception.h>
#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmlDocument.h>

#include <algorithm>
#include <cstdint>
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

}  // namespace
