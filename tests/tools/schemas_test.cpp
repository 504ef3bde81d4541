// The schemas of the configuration files (`kasysconfig schemas`): the samples
// validate against them, a mistyped attribute fails validation and `check`
// names it where it stands, and the editor settings point at the schemas.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "loading/FileShapes.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The schemas are taken from the build tree and the samples from the source tree, so the schemas
// must be in place there before these tests run.
const fs::path kSchemas = fs::path(KASYS_BINARY_DIR) / "share/kasysconfig/schemas";
const fs::path kSample = fs::path(KASYS_SOURCE_DIR) / "examples/config";

// The program `name` of the search path, if there is one.
std::optional<std::string> OnPath(const std::string& name) {
    // An unset PATH is read as an empty text, since a stream cannot be built from a null pointer;
    // the loop then has no folder to try and the answer is nullopt.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path program = fs::path(folder) / name;
        // An empty entry, as between the colons of "/bin::/usr/bin", is passed over, because
        // joining it with the name would give a path relative to the working folder. The first
        // folder with an executable of that name wins.
        if (!folder.empty() && access(program.c_str(), X_OK) == 0)
            return program.string();
    }
    return std::nullopt;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the
// test itself, or the test would go on and use the empty optional. It also declares `variable` in
// the test's own scope.
#define REQUIRE_PROGRAM(variable, name)                       \
    const std::optional<std::string> variable = OnPath(name); \
    if (!variable)                                            \
    GTEST_SKIP() << name << " is not installed (Debian libxml2-utils): schemas not tried"

// xmllint's verdict on `file` against the schema named `schemaName`.
ToolResult Validate(const std::string& xmllint, const fs::path& file,
                    const std::string& schemaName) {
    // The verdict is the exit code, 0 for a valid file, and the reasons are in `err`. --noout
    // keeps the document itself off standard output and --nonet forbids fetching anything over the
    // network.
    return RunProgram({xmllint, "--noout", "--nonet", "--schema", (kSchemas / schemaName).string(),
                       file.string()});
}

// Where the default path table puts the file of each schema, in its XML form
// (the classification's source lies beside its XMDX file).
const std::map<std::string, std::string> kFileOfSchema = {
    {"材机分类配置.xsd", "材机分类/材机分类配置.xml"},
    {"列名属性名对应配置.xsd", "基本配置/列名属性名对应配置.xml"},
    {"单位下拉菜单配置.xsd", "基本配置/单位下拉菜单配置.xml"},
    {"记忆路径配置.xsd", "基本配置/记忆路径配置.xml"},
    {"默认资源库配置.xsd", "基本配置/默认资源库配置.xml"},
    {"标准单位转换配置.xsd", "基本配置/标准单位转换配置.xml"},
    {"工程量.xsd", "界面配置/标准配置/列配置/工程量.xml"},
    {"资源检索顺序配置.xsd", "基本配置/资源检索顺序配置.xml"},
    {"标准定额编号前缀.xsd", "基本配置/标准定额编号前缀.xml"},
    {"排序配置.xsd", "基本配置/排序配置.xml"},
    {"关联库规则配置.xsd", "基本配置/关联库规则配置.xml"},
    {"资源二次汇总配置.xsd", "二次汇总/资源二次汇总配置.xml"},
};

// `at` throws for a schema without an entry in the table above, so a shape added to kFiles needs
// one there too. MistypedFixture passes its temporary folder as the root to get the same relative
// path in its copy.
fs::path XmlFileOf(const loading::FileShape& shape, const fs::path& root = kSample) {
    return root / kFileOfSchema.at(shape.schemaName);
}

// The classification is validated here in its XML form; its compiled file has the next test, by
// way of a dump.
TEST(Schemas, EverySampleFileValidatesAgainstItsSchema) {
    REQUIRE_PROGRAM(xmllint, "xmllint");
    for (const loading::FileShape& shape : loading::shapes::kFiles) {
        const ToolResult result = Validate(*xmllint, XmlFileOf(shape), shape.schemaName);
        EXPECT_EQ(result.exitCode, 0) << shape.schemaName << ": " << result.err;
    }
}

TEST(Schemas, TheClassificationDumpValidates) {
    REQUIRE_PROGRAM(xmllint, "xmllint");
    const TempDir temp;
    const fs::path dump = temp.Write("dump.xml", "");
    const ToolResult dumped =
        RunProgram({XmdxPath(), "dump", (kSample / "材机分类/材机分类配置.xmdx").string()},
                   ErrorOutput::kPipe, dump.string());
    // Fatal, because after a failed dump the file holds nothing worth validating.
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    const ToolResult result = Validate(*xmllint, dump, "材机分类配置.xsd");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// `shape` is a reference, so it must be bound to an element of kFiles, as ShapeOf returns it, and
// not to a temporary. `report` lacks the path, which the test of the check puts before it.
struct MistypedCase {
    const loading::FileShape& shape;
    std::string xml;
    std::string report;  // line:column: severity: message
};

const loading::FileShape& ShapeOf(const char* schemaName) {
    for (const loading::FileShape& shape : loading::shapes::kFiles) {
        if (std::string(shape.schemaName) == schemaName)
            return shape;
    }
    // An unknown name is a mistake in the table of cases. A static whose initialisation threw is
    // built anew at the next call, so each test that asks for the cases fails.
    throw std::logic_error(schemaName);
}

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Columns count characters, not UTF-8 bytes: in the second case two spaces, "<类型" and a space are
// six characters but ten bytes, and the report says column 7.
const std::vector<MistypedCase>& MistypedCases() {
    // The last case has to stay last, because AFarMisspellingAloneLeavesTheCheckClean takes it
    // with back(). A name with a suggestion is expected as a warning, a name without one as a
    // note.
    static const std::vector<MistypedCase> cases = {
        {ShapeOf("单位下拉菜单配置.xsd"),
         "<单位下拉菜单配置>\n  <Group Name=\"默认\">\n    <Unit Nmae=\"m\"/>\n  </Group>\n"
         "</单位下拉菜单配置>\n",
         "4:11: warning: attribute \"Nmae\" is not read; did you mean \"Name\"?"},
        {ShapeOf("列名属性名对应配置.xsd"),
         "<列名属性名对应配置>\n  <类型 type=\"其他\">\n    <列 Col=\"编码\" Field=\"Code\"/>\n"
         "  </类型>\n</列名属性名对应配置>\n",
         "3:7: warning: attribute \"type\" is not read; did you mean \"Type\"?"},
        // Its loader says what becomes of an attribute it does not read.
        {ShapeOf("记忆路径配置.xsd"), "<root>\n  <Item Name=\"打开\" Vaule=\"D:\\a\"/>\n</root>\n",
         "3:19: warning: attribute \"Vaule\" of <Item> is lost at the next write; did you mean "
         "\"Value\"?"},
        {ShapeOf("默认资源库配置.xsd"),
         "<默认资源库配置>\n  <资源 Type=\"人工\">\n    <专业 Key=\"土建\" ResLb=\"库\"/>\n"
         "  </资源>\n</默认资源库配置>\n",
         "4:18: warning: attribute \"ResLb\" is not read; did you mean \"ResLib\"?"},
        {ShapeOf("标准单位转换配置.xsd"),
         "<标准单位转换配置>\n  <ConvertSet>\n    <Unit oldUnitName=\"平米\" newUnitname=\"m2\"/>\n"
         "  </ConvertSet>\n</标准单位转换配置>\n",
         "4:28: warning: attribute \"newUnitname\" is not read; did you mean \"newUnitName\"?"},
        {ShapeOf("工程量.xsd"),
         "<列配置>\n  <ShowConfig>\n    <模块 类型=\"分部分项\">\n      <列表 关键字=\"清单\" "
         "列配值=\"序号,50\"/>\n"
         "    </模块>\n  </ShowConfig>\n</列配置>\n",
         "5:20: warning: attribute \"列配值\" is not read; did you mean \"列配置\"?"},
        {ShapeOf("资源检索顺序配置.xsd"),
         "<资源检索顺序配置>\n  <资源类型 Typ=\"材料\">\n    <专业 Name=\"土建\"/>\n  </资源类型>\n"
         "</资源检索顺序配置>\n",
         "3:9: warning: attribute \"Typ\" is not read; did you mean \"Type\"?"},
        {ShapeOf("标准定额编号前缀.xsd"),
         "<标准定额编号前缀>\n  <前缀 Name=\"A1\" 说名=\"土石方\"/>\n</标准定额编号前缀>\n",
         "3:17: note: attribute \"说名\" is not read"},
        {ShapeOf("排序配置.xsd"),
         "<排序配置>\n  <SortOrder>\n    <排序规则 关建字=\"人材机汇总\" 材料=\"钢材\"/>\n"
         "  </SortOrder>\n</排序配置>\n",
         "4:11: warning: attribute \"关建字\" is not read; did you mean \"关键字\"?"},
        {ShapeOf("关联库规则配置.xsd"),
         "<关联库规则配置>\n  <规则 ResLib=\"A\" DesLibs=\"B\"/>\n</关联库规则配置>\n",
         "3:18: warning: attribute \"DesLibs\" is not read; did you mean \"DesLib\"?"},
        {ShapeOf("资源二次汇总配置.xsd"),
         "<资源二次汇总配置>\n  <模板 模板类型=\"清单计价\">\n    <规则 源页面结构=\"A\" "
         "源计算模块=\"分部分项\" "
         "变量=\"x\" 目标模块=\"措施项目\" 调整=\"0\"/>\n  </模板>\n</资源二次汇总配置>\n",
         "4:51: warning: attribute \"调整\" is not read; did you mean \"调整量\"?"},
        // The classification, compiled from its XML form; the check places its
        // reports where xmdx dump writes them, as this XML stands.
        {ShapeOf("材机分类配置.xsd"),
         "<材机分类配置 版本=\"1.0\">\n  <Catalog 分类ID=\"\" 名称=\"材机分类\">\n"
         "    <分类 分类ID=\"00\" 名称=\"人工\" 汇总明称=\"综合工日\"/>\n  </Catalog>\n"
         "  <Category>\n    <材机 编号=\"0001\" 分类ID=\"00\"/>\n  </Category>\n</材机分类配置>\n",
         "4:27: warning: attribute \"汇总明称\" is not read; did you mean \"汇总名称\"?"},
        {ShapeOf("材机分类配置.xsd"),
         "<材机分类配置 版本=\"1.0\">\n  <Catalog 分类ID=\"\" 名称=\"材机分类\">\n"
         "    <分类 分类ID=\"00\" 名称=\"人工\"/>\n  </Catalog>\n"
         "  <Category>\n    <材机 编码=\"0001\" 分类ID=\"00\"/>\n  </Category>\n</材机分类配置>\n",
         "7:9: warning: attribute \"编码\" is not read; did you mean \"编号\"?"},
        // Far from every name the element reads: maybe another program's own.
        {ShapeOf("单位下拉菜单配置.xsd"),
         "<单位下拉菜单配置>\n  <Group Name=\"默认\" Colour=\"red\">\n    <Unit Name=\"m\"/>\n"
         "  </Group>\n</单位下拉菜单配置>\n",
         "3:20: note: attribute \"Colour\" is not read"},
    };
    return cases;
}

bool IsClassification(const loading::FileShape& shape) {
    return std::string(shape.schemaName) == loading::shapes::kClassificationFile.schemaName;
}

// The sample configuration with the fixture in the place of its file; the
// classification's is compiled with xmdx beside its XML form.
class MistypedFixture {
public:
    explicit MistypedFixture(const MistypedCase& c)
        : file_(XmlFileOf(c.shape, temp_.path())), checked_(file_) {
        // The target folder exists already, so the sample's contents land directly in it and the
        // relative paths of XmlFileOf hold there.
        fs::copy(kSample, temp_.path(), fs::copy_options::recursive);
        // The unnamed stream replaces the sample's file and is closed at the end of this
        // statement, so the compiler below reads the complete text.
        std::ofstream(file_, std::ios::binary) << kDeclaration << c.xml;
        // For the other files the check reads the XML itself, and checked_ stays equal to file_.
        if (!IsClassification(c.shape))
            return;
        // The compiled file replaces the .xmdx copied from the sample; otherwise the check would
        // read the sample's classification, without the mistyped attribute.
        checked_.replace_extension(".xmdx");
        const ToolResult compiled =
            RunProgram({XmdxPath(), "compile", file_.string(), checked_.string()});
        // Not fatal, since a constructor cannot use the ASSERT macros; the failure is recorded and
        // the test goes on.
        EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
    }
    // The XML form.
    const fs::path& File() const { return file_; }
    // The file that the check reads.
    const fs::path& Checked() const { return checked_; }
    const fs::path& Root() const { return temp_.path(); }

private:
    // The order of these members matters: file_ is built from the path of temp_, and checked_ from
    // file_.
    TempDir temp_;
    fs::path file_;
    fs::path checked_;
};

TEST(Schemas, AMistypedAttributeFailsValidation) {
    REQUIRE_PROGRAM(xmllint, "xmllint");
    for (const MistypedCase& c : MistypedCases()) {
        const MistypedFixture fixture(c);
        const ToolResult result = Validate(*xmllint, fixture.File(), c.shape.schemaName);
        // The exit code alone would also be nonzero for a missing schema or malformed XML; the
        // word in the message ties the failure to an attribute.
        EXPECT_NE(result.exitCode, 0) << c.report;
        EXPECT_THAT(result.err, HasSubstr("attribute")) << c.report;
    }
}

TEST(Schemas, CheckNamesAMistypedAttributeWhereItStands) {
    for (const MistypedCase& c : MistypedCases()) {
        const MistypedFixture fixture(c);
        const ToolResult result = RunTool({"--config", fixture.Root().string(), "check"});
        // For the classification the path is that of the .xmdx file, while the line and column are
        // those of the XML form.
        EXPECT_THAT(result.out, HasSubstr(fixture.Checked().string() + ":" + c.report))
            << result.out;
    }
}

// Other programs may keep attributes of their own in these files.
TEST(Schemas, AFarMisspellingAloneLeavesTheCheckClean) {
    // The case with Colour="red" yields only a note, and a note leaves the exit code at 0.
    const MistypedFixture fixture(MistypedCases().back());
    const ToolResult result = RunTool({"--config", fixture.Root().string(), "check"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
}

TEST(Schemas, ListsEachFileWithItsSchema) {
    const ToolResult result = RunTool({"--config", kSample.string(), "--json", "schemas"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const loading::FileShape& shape : loading::shapes::kFiles)
        EXPECT_THAT(result.out,
                    HasSubstr("\"schema\":\"" + (kSchemas / shape.schemaName).string() + "\""));
    // The opening of the JSON belongs to the expected text, which pins the classification, in its
    // compiled form, to the first place in the list.
    EXPECT_THAT(result.out, HasSubstr("{\"schemas\":[{\"file\":\"" + kSample.string() +
                                      "/材机分类/材机分类配置.xmdx\",\"schema\":"));
}

TEST(Schemas, VsCodeSettingsPointAtExistingFiles) {
    const ToolResult result =
        RunTool({"--config", kSample.string(), "--json", "schemas", "--editor", "vscode"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string marker = "\"systemId\":\"";
    std::size_t count = 0;
    // Each round cuts out the text from the marker to the next quotation mark. JSON escapes are
    // not undone, so this relies on paths without quotation marks or backslashes.
    for (std::size_t at = result.out.find(marker); at != std::string::npos;
         at = result.out.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        const std::string schema = result.out.substr(start, result.out.find('"', start) - start);
        EXPECT_TRUE(fs::is_regular_file(schema)) << schema;
        ++count;
    }
    // Without the count, an output that holds no marker at all would pass the loop.
    EXPECT_EQ(count, std::size(loading::shapes::kFiles));
    EXPECT_THAT(result.out, HasSubstr("{\"pattern\":\"**/材机分类配置.xml\""));
}

// A file name as a URI: UTF-8, every byte but ASCII letters, digits and "."
// as %XX.
std::string AsUri(const std::string& name) {
    std::string uri;
    // Room for the percent sign, two hexadecimal digits and the terminating zero.
    char escaped[4];
    for (const char c : name) {
        // A negative char is no valid argument of isalnum, and %02X would print it widened with
        // leading F digits. This way the first byte of 工 becomes %E5. The limit of 0x80 keeps a
        // locale from counting higher bytes as letters.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x80 && std::isalnum(byte)) || c == '.') {
            uri += c;
        } else {
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

TEST(Schemas, TheCatalogResolvesEverySchema) {
    REQUIRE_PROGRAM(xmlcatalog, "xmlcatalog");
    for (const loading::FileShape& shape : loading::shapes::kFiles) {
        const std::string uri = AsUri(shape.schemaName);
        const ToolResult result =
            RunProgram({*xmlcatalog, (kSchemas / "catalog.xml").string(), uri});
        EXPECT_EQ(result.exitCode, 0) << shape.schemaName << ": " << result.out << result.err;
        // The catalog answers with the escaped name, while the file on disk bears the plain one,
        // so its existence is checked separately below.
        EXPECT_EQ(result.out, (kSchemas / uri).string() + "\n");
        EXPECT_TRUE(fs::is_regular_file(kSchemas / shape.schemaName)) << shape.schemaName;
    }
}

}  // namespace
}  // namespace kasys::test
