#include <gtest/gtest.h>

#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxWriter.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/AtomicFileWriter.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/xmdx/XmdxWriterBytes.h"
#include "tests/support/TempDir.h"

namespace {

using loom::access::CXmdxConverter;
using loom::access::CXmdxWriter;
using loom::access::CXmlDocument;

// A tree large enough to be encoded in parts on several threads: items of
// names met in changing orders, one subtree far larger than the others, and
// chains, so that parts are cut at several depths.
std::string LargeTree() {
    std::string xml = "<分类 版本=\"2\">";
    for (int i = 0; i < 4000; ++i) {
        const std::string name = "e" + std::to_string(i % (1 + i / 400));
        xml += "<" + name + " 编号=\"" + std::to_string(i) + "\" n" + std::to_string(i % 7) +
               "=\"钢筋 HRB400\"><c v=\"" + std::string(i % 90, 'x') + "\"/></" + name + ">";
    }
    xml += "<big>";
    for (int i = 0; i < 3000; ++i)
        xml += "<item 名称=\"材料" + std::to_string(i) + "\"><sub/></item>";
    xml += "</big>";
    for (int chain = 0; chain < 20; ++chain) {
        for (int i = 0; i < 100; ++i)
            xml += "<d n=\"" + std::to_string(i) + "\">";
        for (int i = 0; i < 100; ++i)
            xml += "</d>";
    }
    return xml + "</分类>";
}

// Values from none to tens of kilobytes, some not ASCII, and one longer than a
// spool's block, so that the parts, written over their own records, cross the
// ends of their blocks.
std::string LongValuesTree() {
    std::string xml = "<分类>";
    for (int i = 0; i < 240; ++i) {
        const std::string value = i % 3 == 0 ? std::string(i * 61 % 7000, 'y')
                                             : std::string(i * 7919 % 12000, 'y') + "钢筋";
        xml += "<item 编号=\"" + std::to_string(i) + "\" 说明=\"" + value + "\"><c v=\"" +
               std::to_string(i) + "\"/></item>";
        if (i == 120)
            xml += "<item 说明=\"" + std::string(std::size_t{5} << 20, 'z') + "\"/>";
    }
    return xml + "</分类>";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parts are encoded and written out on threads of their own: in memory
// and into a file, the bytes are those of the writer fed in one walk.
TEST(XmdxCompileConcurrency, APartedTreeGivesTheWritersBytes) {
    const struct {
        const char* what;
        std::string xml;
    } trees[] = {{"names in changing orders", LargeTree()}, {"long values", LongValuesTree()}};
    for (const auto& tree : trees) {
        CXmlDocument document;
        ASSERT_NE(document.LoadBuffer(tree.xml.data(), tree.xml.size()), 0) << tree.what;
        loom::access::CXmlElement& root = *document.GetElementRoot();
        const kasys::test::TempDir folder;
        for (const std::uint16_t version : {CXmdxWriter::kVersion1, CXmdxWriter::kVersion2}) {
            const auto expected = kasys::test::WriterBytes(root, version);
            EXPECT_EQ(CXmdxConverter::Compile(root, version), expected)
                << tree.what << ", version " << version;
            const std::filesystem::path path = folder.path() / "out.xmdx";
            loom::commkit::CAtomicFileWriter file(CString::FromUtf8(path.string()));
            CXmdxConverter::Compile(root, file, version);
            ASSERT_TRUE(file.Commit()) << file.GetError().ToUtf8();
            EXPECT_EQ(ReadFile(path), std::string(expected.begin(), expected.end()))
                << tree.what << ", version " << version;
        }
    }
}

}  // namespace
