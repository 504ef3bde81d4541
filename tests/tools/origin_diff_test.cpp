// `kasysconfig diff` and `--show-origin`: pairs of small configuration roots,
// each holding the kinds of change that clients see and those they do not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <atl/CString.h>

#include "tests/support/PluginManifest.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

// Input only: the tests load it or compile from it, and write their results into temporary
// folders.
const std::filesystem::path kSampleConfig =
    std::filesystem::path(KASYS_SOURCE_DIR) / "examples/config";

constexpr const char* kUnits = "基本配置/单位下拉菜单配置.xml";
constexpr const char* kPaths = "基本配置/记忆路径配置.xml";
constexpr const char* kFindOrder = "基本配置/资源检索顺序配置.xml";
// The XML source of the classification. A test that needs the compiled form runs the xmdx program
// on XML and writes the result to kClassification inside a root.
constexpr const char* kClassificationXml = "材机分类/材机分类配置.xml";
constexpr const char* kClassification = "材机分类/材机分类配置.xmdx";

// Runs `diff a b`, with `--json` placed before the command's name when asked for. The tests below
// expect exit status 0 for no difference, 1 for differences, 2 for wrong usage and 3 for a folder
// that cannot be loaded.
ToolResult Diff(const std::filesystem::path& a, const std::filesystem::path& b, bool json = false) {
    std::vector<std::string> args = {"diff", a.string(), b.string()};
    if (json)
        args.insert(args.begin(), "--json");
    return RunTool(std::move(args));
}

// Splits at newlines without adding an empty element for the last one: "x\ny\n" gives {"x", "y"},
// and an empty text gives an empty vector. That lets the output of a run without differences equal
// an empty list of expected lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // When no newline is left, `end` is npos and the count is huge; substr cuts it down to the
        // rest of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// SetUp writes a minimal version of this file into both roots. The ListColumns case below names
// the same path, so its own texts take the place of the minimal ones.
constexpr const char* kListColumns = "界面配置/标准配置/列配置/工程量.xml";

// Two roots, "a" and "b", below one temporary folder, each with what the
// loaders need to load at all: the list column file and the classification's
// folder.
class DiffPair : public testing::Test {
protected:
    // Runs before each test's body, so a test adds just the files it is about. Both roots start
    // with identical contents, and a difference can come only from what the test writes
    // afterwards.
    void SetUp() override {
        for (const std::filesystem::path& root : {A(), B()}) {
            // The root's last component, "a" or "b", turns its full path back into one relative to
            // the temporary folder, which is what Write is given throughout.
            folder_.Write(root.filename().string() + "/" + kListColumns,
                          "<列配置><ShowConfig/></列配置>\n");
            std::filesystem::create_directories(root / "材机分类");
        }
    }

    // The folder names here must agree with the "a/" and "b/" prefixes in WriteA and WriteB, or
    // the files would land outside the roots being compared.
    std::filesystem::path A() const { return folder_.path() / "a"; }
    std::filesystem::path B() const { return folder_.path() / "b"; }
    void WriteA(const std::string& file, const std::string& text) {
        folder_.Write("a/" + file, text);
    }
    // Writing the same file again has to replace its text: the encoding test puts three versions
    // of one file into this root in turn.
    void WriteB(const std::string& file, const std::string& text) {
        folder_.Write("b/" + file, text);
    }
    // The classification of `root` compiled from the XML `xml`.
    void WriteClassification(const std::filesystem::path& root, const std::string& xml) {
        // The source stays in the root as doc.xml, next to the folders of the configuration, and
        // the compiled file goes to the path kClassification names.
        folder_.Write(root.filename().string() + "/doc.xml", xml);
        // On failure ASSERT_EQ returns from this helper alone. The test is marked as failed but
        // continues with its own checks, so later mismatches may merely follow from a failed
        // compilation.
        ASSERT_EQ(RunProgram({XmdxPath(), "compile", (root / "doc.xml").string(),
                              (root / kClassification).string()})
                      .exitCode,
                  0);
    }

    // GoogleTest builds a new fixture object for each test, so each test has its own temporary
    // folder and no files carry over from another.
    TempDir folder_;
};

TEST(DiffCommand, AFolderAgainstItselfHasNoDifference) {
    const ToolResult text = Diff(kSampleConfig, kSampleConfig);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "");
    const ToolResult json = Diff(kSampleConfig, kSampleConfig, true);
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // In JSON the answer is still a whole object with an empty list, whereas the text form prints
    // nothing at all.
    EXPECT_EQ(json.out, "{\"same\":true,\"differences\":[]}\n");
}

TEST_F(DiffPair, UnitListsCompareByGroupAndTheOrderOfTheirUnits) {
    // The place of each element matters here as well as its content: the expected lines below name
    // lines and columns of this text, so adding a line or a blank shifts them.
    WriteA(kUnits, R"(<单位>
  <Group Name="人工"><Unit Name="工日"/><Unit Name="工时"/></Group>
  <Group Name="材料"><Unit Name="m"/><Unit Name="kg"/></Group>
  <Group Name="机械"><Unit Name="台班"/></Group>
</单位>
)");
    // Groups reordered, one group's units in two merged groups, a comment and
    // other blanks: none of them a difference. 人工's order changed, 机械 gone,
    // 设备 new.
    WriteB(kUnits, R"(<!-- units -->
<单位>
  <Group Name="材料"><Unit Name="m"/></Group>
  <Group   Name="人工" ><Unit Name="工时"/><Unit Name="工日"/></Group>
  <Group Name="材料"><Unit Name="kg"/></Group>
  <Group Name="设备"><Unit Name="台"/></Group>
</单位>
)");
    const std::string a = (A() / kUnits).string();
    const std::string b = (B() / kUnits).string();
    const ToolResult result = Diff(A(), B());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(Lines(result.out),
                testing::ElementsAre("GetUnitConfig 人工: 工日, 工时 -> 工时, 工日 (a: " + a +
                                         ":2:20; b: " + b + ":4:40)",
                                     "GetUnitConfig 机械: 台班 -> (none) (a: " + a + ":4:3)",
                                     "GetUnitConfig 设备: (none) -> 台 (b: " + b + ":6:3)"));
}

// The last entry of a key wins. 导出 is /old and then /data in a, and /data alone in b, so both
// sides answer /data and nothing is reported. 导入 is /in in a, but /in and then /in2 in b, so its
// answer changes.
TEST_F(DiffPair, ARepeatedKeyDiffersOnlyWhenItsWinnerChanges) {
    WriteA(kPaths, R"(<记忆路径>
  <Item Name="导出" Value="/old"/>
  <Item Name="导出" Value="/data"/>
  <Item Name="导入" Value="/in"/>
</记忆路径>
)");
    WriteB(kPaths, R"(<记忆路径>
  <Item Name="导出" Value="/data"/>
  <Item Name="导入" Value="/in"/>
  <Item Name="导入" Value="/in2"/>
</记忆路径>
)");
    const ToolResult result = Diff(A(), B(), true);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string a = (A() / kPaths).string();
    const std::string b = (B() / kPaths).string();
    EXPECT_EQ(
        result.out,
        "{\"same\":false,\"differences\":[{\"object\":\"GetRemeberPathConfig\",\"key\":["
        "\"导入\"],\"kind\":\"changed\",\"a\":\"/in\",\"b\":\"/in2\",\"aOrigin\":{\"file\":\"" +
            a + "\",\"line\":4,\"column\":3},\"bOrigin\":{\"file\":\"" + b +
            "\",\"line\":4,\"column\":3}}]}\n");
}

// A later Type element with the same type replaces the earlier one as a whole; it is not merged
// with it, unlike repeated unit groups. In b the first 材料 has a list for 安装, the second has only
// 土建, so 安装 is lost and b answers the same as a.
TEST_F(DiffPair, AReplacedSearchOrderTypeDropsTheListsOfTheEarlierOne) {
    WriteA(kFindOrder, R"(<检索顺序>
  <Type Type="材料"><Entry Name="土建"><Item Name="甲"/><Item Name="乙"/></Entry></Type>
</检索顺序>
)");
    WriteB(kFindOrder, R"(<检索顺序>
  <Type Type="材料"><Entry Name="土建"><Item Name="甲"/><Item Name="乙"/></Entry>
    <Entry Name="安装"><Item Name="丙"/></Entry></Type>
  <Type Type="材料"><Entry Name="土建"><Item Name="甲"/><Item Name="乙"/></Entry></Type>
</检索顺序>
)");
    const ToolResult result = Diff(A(), B());
    // The output is added to the failure message as well as the errors, so that an unexpected
    // difference can be read from the test log.
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

TEST_F(DiffPair, AClassificationCompiledAsVersionOneHasNoDifferenceFromVersionTwo) {
    const std::filesystem::path xml = kSampleConfig / kClassificationXml;
    // Both roots get the same source and differ only in the format version given to the compiler,
    // so a reported difference would come from how the two formats are written or read.
    for (const auto& [root, version] : {std::pair{A(), "1"}, std::pair{B(), "2"}}) {
        // SetUp has already made this folder; create_directories accepts an existing one without
        // an error.
        std::filesystem::create_directories(root / "材机分类");
        const ToolResult compiled =
            RunProgram({XmdxPath(), "compile", xml.string(), (root / kClassification).string(),
                        "--format-version", version});
        ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    }
    const ToolResult result = Diff(A(), B());
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(DiffPair, AChangedCatalogItemIsPlacedOnItsLineOfTheDump) {
    const std::string xml = R"(<材机分类配置>
  <Catalog>
    <分类 分类ID="01" 名称="金属" 单位="t">
      <分类 分类ID="0101" 名称="钢筋" 单位="t"/>
    </分类>
  </Catalog>
</材机分类配置>
)";
    std::string changed = xml;
    // The length is in bytes, as `xml` is UTF-8: 钢筋 takes six. Only the first occurrence is
    // replaced, and here there is just one, the name of item 0101.
    changed.replace(changed.find("钢筋"), std::string("钢筋").size(), "型钢");
    for (const auto& [root, text] : {std::pair{A(), xml}, std::pair{B(), changed}}) {
        folder_.Write(root.filename().string() + "/doc.xml", text);
        std::filesystem::create_directories(root / "材机分类");
        ASSERT_EQ(RunProgram({XmdxPath(), "compile", (root / "doc.xml").string(),
                              (root / kClassification).string()})
                      .exitCode,
                  0);
    }
    const ToolResult result = Diff(A(), B());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(result.out, testing::StartsWith("GetRCJStructConfig item / 0101: parent=01 "
                                                "position=0 Name=钢筋"));
    EXPECT_THAT(result.out, testing::HasSubstr((A() / kClassification).string() + ":5:7; b: "));
}

// One object's file in two versions: every kind of change that clients see,
// and those they do not, in one pair. In `expected`, {a} and {b} stand for
// the paths of the two files.
struct DiffPairCase {
    // Used as the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique among the cases.
    const char* name;
    // Relative to a root; the same path is written in both, with the text `a` in one and `b` in
    // the other.
    const char* file;
    const char* a;
    const char* b;
    // The complete output, one element per line and in the order printed. An empty list would mean
    // that the command must report no difference and exit with 0.
    std::vector<std::string> expected;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that DiffPair already has.
class ObjectDiffPair : public DiffPair, public testing::WithParamInterface<DiffPairCase> {};

// Puts the real paths in place of the marks. The temporary folder is not known until a test runs,
// so the table of cases cannot contain them.
std::string WithPaths(std::string line, const std::string& a, const std::string& b) {
    for (const auto& [mark, path] : {std::pair<std::string, std::string>{"{a}", a}, {"{b}", b}}) {
        // Each search starts again at the front of the line, so the loop ends only if the path put
        // in does not itself contain the mark.
        for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark))
            line.replace(at, mark.size(), path);
    }
    return line;
}

TEST_P(ObjectDiffPair, ListsWhatClientsSeeChangedAndNothingElse) {
    const DiffPairCase& pair = GetParam();
    WriteA(pair.file, pair.a);
    WriteB(pair.file, pair.b);
    const std::string a = (A() / pair.file).string();
    const std::string b = (B() / pair.file).string();
    std::vector<std::string> expected;
    for (const std::string& line : pair.expected)
        expected.push_back(WithPaths(line, a, b));
    const ToolResult result = Diff(A(), B());
    EXPECT_EQ(result.exitCode, expected.empty() ? 0 : 1) << result.err;
    // Whole lists are compared, so an extra line fails as much as a lacking one, and so does
    // another order. In these cases lines of the same kind follow the code points of their keys:
    // 机械 (U+673A) comes before 材料 (U+6750).
    EXPECT_EQ(Lines(result.out), expected);
    // Each side against itself: no difference.
    EXPECT_EQ(Diff(A(), A()).out, "");
}

// What counts as the same depends on the object. In DefaultLibraries, 材料 / 土建 names 旧库 and then 甲库
// in b; the later one wins and equals a, so it is not listed. In StandardUnits, "吨,平方米" gives both
// names T, but the next line sets 平方米 back to m2, so only 吨 is listed with a new value. In
// SummaryRules the order of rules counts within one page structure and module, but not between
// different ones.
INSTANTIATE_TEST_SUITE_P(
    Objects, ObjectDiffPair,
    testing::Values(
        DiffPairCase{"ColumnMapping",
                     "基本配置/列名属性名对应配置.xml",
                     R"(<列名属性名对应配置>
  <类型 Type="其他">
    <列 Col="编码" Field="Code"/>
    <列 Col="名称" Field="Name"/>
    <列 Col="单价" Field="Price"/>
  </类型>
  <类型 Type="材料">
    <列 Col="规格" Field="Spec"/>
  </类型>
</列名属性名对应配置>
)",
                     // Types and rows reordered, a repeated column whose winner
                     // stays, a type merged from two groups: no difference. 名称
                     // has a new field, 单价 is gone, 材料 has a new column.
                     R"(<列名属性名对应配置>
  <类型 Type="材料">
    <列 Col="规格" Field="Spec"/>
  </类型>
  <类型 Type="其他">
    <列 Col="名称" Field="Title"/>
    <列 Col="编码" Field="No"/>
  </类型>
  <类型 Type="其他">
    <列 Col="编码" Field="Code"/>
  </类型>
  <类型 Type="材料">
    <列 Col="单位" Field="Unit"/>
  </类型>
</列名属性名对应配置>
)",
                     {"GetColToFieldConfig 其他 / 单价: Price -> (none) (a: {a}:5:5)",
                      "GetColToFieldConfig 其他 / 名称: Name -> Title (a: {a}:4:5; b: {b}:6:5)",
                      "GetColToFieldConfig 材料 / 单位: (none) -> Unit (b: {b}:13:5)"}},
        DiffPairCase{"DefaultLibraries",
                     "基本配置/默认资源库配置.xml",
                     R"(<默认资源库配置>
  <资源 Type="材料">
    <专业 Key="土建" ResLib="甲库"/>
    <专业 Key="装饰" ResLib="乙库"/>
  </资源>
  <资源 Type="人工">
    <专业 Key="土建" ResLib="丙库"/>
  </资源>
</默认资源库配置>
)",
                     // 材料 / 土建 repeated with the same winner, types
                     // reordered; 装饰 changed, 人工 gone, 机械 new.
                     R"(<默认资源库配置>
  <资源 Type="机械">
    <专业 Key="土建" ResLib="丁库"/>
  </资源>
  <资源 Type="材料">
    <专业 Key="装饰" ResLib="戊库"/>
    <专业 Key="土建" ResLib="旧库"/>
    <专业 Key="土建" ResLib="甲库"/>
  </资源>
</默认资源库配置>
)",
                     {"GetDefaultResLibConfig 人工 / 土建: 丙库 -> (none) (a: {a}:7:5)",
                      "GetDefaultResLibConfig 机械 / 土建: (none) -> 丁库 (b: {b}:3:5)",
                      "GetDefaultResLibConfig 材料 / 装饰: 乙库 -> 戊库 (a: {a}:4:5; b: {b}:6:5)"}},
        DiffPairCase{"StandardUnits",
                     "基本配置/标准单位转换配置.xml",
                     R"(<标准单位转换配置>
  <ConvertSet>
    <Unit oldUnitName="平方米, 平米" newUnitName="m2"/>
    <Unit oldUnitName="吨" newUnitName="t"/>
  </ConvertSet>
  <AmountLevelSet>
    <Unit oldUnitName="10M3" newUnitName="10m3"/>
    <Unit oldUnitName="100M2" newUnitName="100m2"/>
  </AmountLevelSet>
</标准单位转换配置>
)",
                     // The old names split otherwise, with other blanks, and
                     // the amount levels reordered: no difference. 吨 has a
                     // new name; 立方米 is new and comes first in the order of
                     // the replacements; 100M2 is gone.
                     R"(<标准单位转换配置>
  <ConvertSet>
    <Unit oldUnitName="立方米" newUnitName="m3"/>
    <Unit oldUnitName=" 平米 " newUnitName="m2"/>
    <Unit oldUnitName="吨,平方米" newUnitName="T"/>
    <Unit oldUnitName="平方米" newUnitName="m2"/>
  </ConvertSet>
  <AmountLevelSet>
    <Unit oldUnitName="10M3" newUnitName="10m3"/>
  </AmountLevelSet>
</标准单位转换配置>
)",
                     {"GetStandardUnitCfg AmountLevelSet / 100M2: 100m2 -> (none) (a: {a}:8:5)",
                      "GetStandardUnitCfg ConvertSet: 吨, 平方米, 平米 -> 吨, 立方米, 平方米, 平米 "
                      "(a: {a}:4:5; b: {b}:3:5)",
                      "GetStandardUnitCfg ConvertSet / 吨: t -> T (a: {a}:4:5; b: {b}:5:5)",
                      "GetStandardUnitCfg ConvertSet / 立方米: (none) -> m3 (b: {b}:3:5)"}},
        DiffPairCase{
            "SearchOrder",
            "基本配置/资源检索顺序配置.xml",
            R"(<检索顺序>
  <Type Type="材料">
    <Entry Name="土建"><Item Name="甲"/><Item Name="乙"/><Item Name="丙"/></Entry>
    <Entry Name="装饰"><Item Name="丁"/></Entry>
  </Type>
</检索顺序>
)",
            // A selector replaced by a later one with the same list:
            // no difference. 土建's list in another order; 装饰 gone.
            R"(<检索顺序>
  <Type Type="材料">
    <Entry Name="土建"><Item Name="乙"/></Entry>
    <Entry Name="土建"><Item Name="甲"/><Item Name="丙"/><Item Name="乙"/></Entry>
  </Type>
</检索顺序>
)",
            {"GetFindOrderConfig 材料 / 土建: 甲, 乙, 丙 -> 甲, 丙, 乙 (a: {a}:3:38; b: {b}:4:54)",
             "GetFindOrderConfig 材料 / 装饰: 丁 -> (none) (a: {a}:4:5)"}},
        DiffPairCase{
            "ListColumns",
            "界面配置/标准配置/列配置/工程量.xml",
            R"(<列配置>
  <ShowConfig>
    <模块 类型="分部分项">
      <列表 关键字="清单" 列配置="序号,50;名称,200"/>
      <列表 关键字="定额" 列配置="序号,50"/>
    </模块>
  </ShowConfig>
</列配置>
)",
            // Keywords reordered, a repeated keyword with the same
            // winner: no difference. 定额 has other columns, 措施项目 is new.
            R"(<列配置>
  <ShowConfig>
    <模块 类型="措施项目">
      <列表 关键字="清单" 列配置="序号,50"/>
    </模块>
    <模块 类型="分部分项">
      <列表 关键字="定额" 列配置="序号,60"/>
      <列表 关键字="清单" 列配置="序号,40"/>
      <列表 关键字="清单" 列配置="序号,50;名称,200"/>
    </模块>
  </ShowConfig>
</列配置>
)",
            {"GetListColumnConfig 分部分项 / 定额: 序号,50 -> 序号,60 (a: {a}:5:7; b: {b}:7:7)",
             "GetListColumnConfig 措施项目 / 清单: (none) -> 序号,50 (b: {b}:4:7)"}},
        DiffPairCase{"Prefixes",
                     "基本配置/标准定额编号前缀.xml",
                     R"(<标准定额编号前缀>
  <前缀 Name="A1"/>
  <前缀 Name="A2"/>
</标准定额编号前缀>
)",
                     // Reordered and repeated: no difference; A2 gone, B1 new.
                     R"(<标准定额编号前缀>
  <前缀 Name="B1"/>
  <前缀 Name="A1"/>
  <前缀 Name="A1" 说明="again"/>
</标准定额编号前缀>
)",
                     {"GetStdRatHeadConfig A2: standard -> (none) (a: {a}:3:3)",
                      "GetStdRatHeadConfig B1: (none) -> standard (b: {b}:2:3)"}},
        DiffPairCase{
            "SortRules",
            "基本配置/排序配置.xml",
            R"(<排序配置>
  <ResourceOrder order="人工;材料;机械"/>
  <SortOrder>
    <排序规则 关键字="汇总" 材料="钢材;水泥" 定额="土石方" 清单="砌筑"/>
    <排序规则 关键字="分部" 材料="主材" 定额="" 清单=""/>
  </SortOrder>
</排序配置>
)",
            // Rules reordered, a repeated keyword with the same
            // winner: no difference. The resource order has two types
            // swapped; 汇总's materials are in another order.
            R"(<排序配置>
  <ResourceOrder order="人工;机械;材料"/>
  <SortOrder>
    <排序规则 关键字="分部" 材料="主材" 定额="" 清单=""/>
    <排序规则 关键字="汇总" 材料="水泥;钢材" 定额="土石方" 清单="砌筑"/>
    <排序规则 关键字="分部" 材料="辅材" 定额="" 清单=""/>
    <排序规则 关键字="分部" 材料="主材" 定额="" 清单=""/>
  </SortOrder>
</排序配置>
)",
            {"GetSortConfig ResourceOrder: 人工, 材料, 机械 -> 人工, 机械, 材料 (a: {a}:2:3; b: "
             "{b}:2:3)",
             "GetSortConfig 汇总: Type2Order=钢材;水泥 Type6Order=土石方 Type7Order=砌筑 -> "
             "Type2Order=水泥;钢材 Type6Order=土石方 Type7Order=砌筑 (a: {a}:4:5; b: {b}:5:5)"}},
        DiffPairCase{"RelatedLibraries",
                     "基本配置/关联库规则配置.xml",
                     R"(<关联库规则配置>
  <规则 ResLib="定额甲" DesLib="材料甲;材料乙"/>
  <规则 ResLib="定额乙" DesLib="材料丙"/>
</关联库规则配置>
)",
                     // The libraries split over two rules and reordered: no
                     // difference. 材料丙 is no longer related, 材料丁 is.
                     R"(<关联库规则配置>
  <规则 ResLib="定额甲" DesLib="材料乙"/>
  <规则 ResLib="定额乙" DesLib="材料丁"/>
  <规则 ResLib="定额甲" DesLib="材料甲"/>
</关联库规则配置>
)",
                     {"GetRelateConfig 定额乙 / 材料丁: (none) -> related (b: {b}:3:3)",
                      "GetRelateConfig 定额乙 / 材料丙: related -> (none) (a: {a}:3:3)"}},
        DiffPairCase{
            "SummaryRules",
            "二次汇总/资源二次汇总配置.xml",
            R"(<资源二次汇总配置>
  <模板 模板类型="清单计价">
    <规则 源页面结构="分部分项" 源计算模块="分部分项" 变量="脚手架" 目标模块="措施项目" 目标名称="甲" 目标单位="项" 目标单价="1" 调整量="0"/>
    <规则 源页面结构="分部分项" 源计算模块="分部分项" 变量="模板" 目标模块="措施项目" 目标名称="乙" 目标单位="项" 目标单价="1" 调整量="0"/>
    <规则 源页面结构="措施项目" 源计算模块="措施项目" 变量="安全" 目标模块="费用汇总" 目标名称="丙" 目标单位="元" 目标单价="1" 调整量="0"/>
  </模板>
</资源二次汇总配置>
)",
            // Rules of other page structures reordered among them: no
            // difference. The two rules of 分部分项 swapped: the
            // first that matches can change.
            R"(<资源二次汇总配置>
  <模板 模板类型="清单计价">
    <规则 源页面结构="措施项目" 源计算模块="措施项目" 变量="安全" 目标模块="费用汇总" 目标名称="丙" 目标单位="元" 目标单价="1" 调整量="0"/>
    <规则 源页面结构="分部分项" 源计算模块="分部分项" 变量="模板" 目标模块="措施项目" 目标名称="乙" 目标单位="项" 目标单价="1" 调整量="0"/>
    <规则 源页面结构="分部分项" 源计算模块="分部分项" 变量="脚手架" 目标模块="措施项目" 目标名称="甲" 目标单位="项" 目标单价="1" 调整量="0"/>
  </模板>
</资源二次汇总配置>
)",
            {"GetAgainCollectCfg 清单计价 / 分部分项 / 分部分项: 变量=脚手架 目标模块=措施项目 "
             "目标名称=甲 目标单位=项 目标单价=1 调整量=0, 变量=模板 目标模块=措施项目 目标名称=乙 "
             "目标单位=项 目标单价=1 调整量=0 -> 变量=模板 目标模块=措施项目 目标名称=乙 "
             "目标单位=项 目标单价=1 调整量=0, 变量=脚手架 目标模块=措施项目 目标名称=甲 "
             "目标单位=项 目标单价=1 调整量=0 (a: {a}:3:5; b: {b}:5:5)"}}),
    [](const testing::TestParamInfo<DiffPairCase>& info) { return info.param.name; });

// The same units as UTF-8, GBK and UTF-16: the encoding is no difference, and
// the places are those of the elements in each file.
TEST_F(DiffPair, AChangeOfEncodingIsNoDifference) {
    const std::u16string units =
        u"<单位>\n  <Group Name=\"人工\"><Unit Name=\"工日\"/><Unit "
        u"Name=\"工时\"/></Group>\n</单位>\n";
    WriteA(kUnits, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + CString(units).ToUtf8());
    // "<单位>", "人工", "工日", "工时" in code page 936.
    WriteB(kUnits,
           "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<\xB5\xA5\xCE\xBB>\n  <Group "
           "Name=\"\xC8\xCB\xB9\xA4\"><Unit Name=\"\xB9\xA4\xC8\xD5\"/><Unit "
           "Name=\"\xB9\xA4\xCA\xB1\"/></Group>\n</\xB5\xA5\xCE\xBB>\n");
    // Root a keeps its UTF-8 file for the whole test; b alone is rewritten, first as GBK and then
    // as UTF-16.
    EXPECT_EQ(Diff(A(), B()).out, "");
    EXPECT_EQ(Diff(A(), B()).exitCode, 0);

    const std::vector<unsigned char> utf16 =
        Utf16LeBytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + units);
    // Built from a range of bytes: in UTF-16 each ASCII character has a zero byte, and a string
    // made from a plain char pointer would end at the first one.
    WriteB(kUnits, std::string(utf16.begin(), utf16.end()));
    EXPECT_EQ(Diff(A(), B()).out, "");
    // A changed unit is placed in the UTF-16 file by its characters.
    std::u16string changed = units;
    // The count 2 is in UTF-16 units, one for each of these characters, unlike the byte length
    // needed for the UTF-8 text of an earlier test.
    changed.replace(changed.find(u"工时"), 2, u"工天");
    const std::vector<unsigned char> other =
        Utf16LeBytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + changed);
    WriteB(kUnits, std::string(other.begin(), other.end()));
    const std::string a = (A() / kUnits).string();
    const std::string b = (B() / kUnits).string();
    // The first Unit starts at column 20 and is 17 characters long, so the second one starts at
    // column 37. The number is the same for UTF-8 in a and UTF-16 in b because characters are
    // counted, not bytes.
    EXPECT_EQ(Diff(A(), B()).out, "GetUnitConfig 人工: 工日, 工时 -> 工日, 工天 (a: " + a +
                                      ":3:37; b: " + b + ":3:37)\n");
}

// An item moved to another parent, and its former sibling moved up: both
// differ, by parent and by position; an item whose attributes are written in
// another order does not.
TEST_F(DiffPair, ACatalogItemDiffersByItsParentAndPosition) {
    // Only ids, names and units are given here. The expected lines show what the rest becomes: the
    // summary name is taken from the name, the price and the factor are 0, and the unit to convert
    // to is empty.
    WriteClassification(A(), R"(<材机分类配置>
  <Catalog>
    <分类 分类ID="01" 名称="金属">
      <分类 分类ID="0101" 名称="钢筋" 单位="t"/>
      <分类 分类ID="0102" 名称="型钢" 单位="t"/>
    </分类>
    <分类 分类ID="02" 名称="水泥"/>
  </Catalog>
</材机分类配置>
)");
    // 0101 moves from parent 01 to parent 02 and stays at position 0, while 0102 keeps its parent
    // and goes from position 1 to 0. Item 02 gains a child, but its own parent, position and
    // attributes stay, so it is not listed.
    WriteClassification(B(), R"(<材机分类配置>
  <Catalog>
    <分类 分类ID="01" 名称="金属">
      <分类 分类ID="0102" 单位="t" 名称="型钢"/>
    </分类>
    <分类 分类ID="02" 名称="水泥">
      <分类 分类ID="0101" 名称="钢筋" 单位="t"/>
    </分类>
  </Catalog>
</材机分类配置>
)");
    const std::string a = (A() / kClassification).string();
    const std::string b = (B() / kClassification).string();
    const ToolResult result = Diff(A(), B());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(
        Lines(result.out),
        testing::ElementsAre(
            "GetRCJStructConfig item / 0101: parent=01 position=0 Name=钢筋 SummaryName=钢筋 "
            "Unit=t Price=0 ConvertUnit= ConvertFactor=0 -> parent=02 position=0 Name=钢筋 "
            "SummaryName=钢筋 Unit=t Price=0 ConvertUnit= ConvertFactor=0 (a: " +
                a + ":5:7; b: " + b + ":8:7)",
            "GetRCJStructConfig item / 0102: parent=01 position=1 Name=型钢 SummaryName=型钢 "
            "Unit=t Price=0 ConvertUnit= ConvertFactor=0 -> parent=01 position=0 Name=型钢 "
            "SummaryName=型钢 Unit=t Price=0 ConvertUnit= ConvertFactor=0 (a: " +
                a + ":6:7; b: " + b + ":5:7)"));
}

// Category entries: reordered, and a repeated code whose winner stays, are no
// difference; a code whose later entry names another ID, one gone, one new and
// the number of codes are.
TEST_F(DiffPair, CategoryEntriesCompareByCode) {
    // Both sides share this catalog, so the items cannot differ and only the category entries are
    // compared. Its four lines also put the Category element at the same line in both files.
    const std::string catalog = R"(  <Catalog>
    <分类 分类ID="01" 名称="金属"/>
    <分类 分类ID="02" 名称="水泥"/>
  </Catalog>
)";
    const std::string a = "<材机分类配置>\n" + catalog + R"(  <Category>
    <材机 编号="0101" 分类ID="01"/>
    <材机 编号="0201" 分类ID="02"/>
    <材机 编号="0301" 分类ID="01"/>
  </Category>
</材机分类配置>
)";
    // Six entries but four codes. 0101 is given 02 and then 01, which is its value in a, so it is
    // not listed. 0201 is given 02 and then 01, so its answer changes, and the place reported is
    // that of the later entry.
    const std::string b = "<材机分类配置>\n" + catalog + R"(  <Category>
    <材机 编号="0201" 分类ID="02"/>
    <材机 编号="0101" 分类ID="02"/>
    <材机 编号="0102" 分类ID="02"/>
    <材机 编号="0101" 分类ID="01"/>
    <材机 编号="0201" 分类ID="01"/>
    <材机 编号="0103" 分类ID="01"/>
  </Category>
</材机分类配置>
)";
    WriteClassification(A(), a);
    WriteClassification(B(), b);
    const std::string fileA = (A() / kClassification).string();
    const std::string fileB = (B() / kClassification).string();
    const ToolResult result = Diff(A(), B());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The count comes first and is placed at the Category element; it is the number of distinct
    // codes, 3 and 4, not of entries. The codes follow in ascending order.
    EXPECT_THAT(
        Lines(result.out),
        testing::ElementsAre(
            "GetRCJStructConfig category: 3 -> 4 (a: " + fileA + ":7:3; b: " + fileB + ":7:3)",
            "GetRCJStructConfig category / 0102: (none) -> 02 (b: " + fileB + ":10:5)",
            "GetRCJStructConfig category / 0103: (none) -> 01 (b: " + fileB + ":13:5)",
            "GetRCJStructConfig category / 0201: 02 -> 01 (a: " + fileA + ":9:5; b: " + fileB +
                ":12:5)",
            "GetRCJStructConfig category / 0301: 01 -> (none) (a: " + fileA + ":10:5)"));
}

TEST(DiffCommand, ExitStatusesOfUsageAndOfAFolderThatCannotBeLoaded) {
    // One folder is too few for a comparison, which is a usage error (2). Below, both folders are
    // given but one does not exist, which has a status of its own (3), so a script can tell it
    // from a found difference (1).
    EXPECT_EQ(RunTool({"diff", kSampleConfig.string()}).exitCode, 2);
    const ToolResult missing = RunTool({"diff", kSampleConfig.string(), "/no/such/folder"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_THAT(missing.err, testing::HasSubstr("\"/no/such/folder\" is not an existing folder"));
}

// A configuration whose only unit list is spread over two Group elements of the same name, so that
// an answer has a place for each unit, for the last group and for the earlier one.
class ShowOrigin : public testing::Test {
protected:
    void SetUp() override {
        folder_.Write(kUnits, R"(<单位>
  <Group Name="人工"><Unit Name="工日"/></Group>
  <Group Name="人工">
    <Unit Name="工时"/>
  </Group>
</单位>
)");
    }
    ToolResult Ask(std::vector<std::string> command) {
        // The folder goes in front of the command, so callers write only the command and its own
        // options.
        command.insert(command.begin(), {std::string("--config"), folder_.path().string()});
        return RunTool(std::move(command));
    }
    std::string File() const { return (folder_.path() / kUnits).string(); }

    TempDir folder_;
};

TEST_F(ShowOrigin, EachUnitOfAListNamesTheLineAndColumnOfItsElement) {
    const ToolResult text = Ask({"units", "人工", "--show-origin"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // 工日 comes from the first group (2:20) and 工时 from the second (4:5). `origin` is the Group
    // element read last (3:3) and `replaces` the one before it (2:3), although the units of both
    // are in the answer.
    EXPECT_EQ(text.out, "工日  " + File() + ":2:20\n工时  " + File() + ":4:5\norigin: " + File() +
                            ":3:3\nreplaces: " + File() + ":2:3\n");
    const ToolResult json = Ask({"--json", "units", "人工", "--show-origin"});
    // The part that the four places have in common, up to the line number; the expected text adds
    // line and column to it.
    const std::string place = "{\"file\":\"" + File() + "\",\"line\":";
    EXPECT_EQ(json.out, "{\"found\":true,\"units\":[\"工日\",\"工时\"],\"origins\":[" + place +
                            "2,\"column\":20}," + place + "4,\"column\":5}],\"origin\":" + place +
                            "3,\"column\":3},\"replaces\":[" + place + "2,\"column\":3}]}\n");
}

// Guards the plain answers, which other programs may read: without the option neither form may
// gain a place or an additional field.
TEST_F(ShowOrigin, WithoutTheOptionTheAnswerIsAsBefore) {
    EXPECT_EQ(Ask({"units", "人工"}).out, "工日\n工时\n");
    EXPECT_EQ(Ask({"--json", "units", "人工"}).out,
              "{\"found\":true,\"units\":[\"工日\",\"工时\"]}\n");
}

// One small configuration with an entry for every look-up.
class LookUpOrigin
    : public testing::TestWithParam<std::pair<std::vector<std::string>, std::string>> {
protected:
    // Runs once for the whole suite, not for each command. The look-ups only read the folder, so
    // they can share it, and the compilation below is done a single time.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempDir>();
        folder_->Write("基本配置/列名属性名对应配置.xml", R"(<列名属性名对应配置>
  <类型 Type="其他">
    <列 Col="编码" Field="Code"/>
    <列 Col="名称" Field="Name"/>
  </类型>
  <类型 Type="设备性材料">
    <列 Col="名称" Field="EquipName"/>
  </类型>
</列名属性名对应配置>
)");
        folder_->Write("基本配置/默认资源库配置.xml", R"(<默认资源库配置>
  <资源 Type="材料">
    <专业 Key="土建" ResLib="甲库"/>
  </资源>
</默认资源库配置>
)");
        folder_->Write("基本配置/资源检索顺序配置.xml", R"(<检索顺序>
  <Type Type="材料">
    <Entry Name="土建">
      <Item Name="甲"/>
      <Item Name="乙"/>
    </Entry>
  </Type>
</检索顺序>
)");
        // Two units where one name is the end of the other, 立方米 and 米, so the convert-unit case
        // can show which replacement is applied first.
        folder_->Write("基本配置/标准单位转换配置.xml", R"(<标准单位转换配置>
  <ConvertSet>
    <Unit oldUnitName="立方米" newUnitName="m3"/>
    <Unit oldUnitName="米" newUnitName="m"/>
  </ConvertSet>
</标准单位转换配置>
)");
        folder_->Write("二次汇总/资源二次汇总配置.xml", R"(<资源二次汇总配置>
  <模板 模板类型="清单计价">
    <规则 源页面结构="分部分项" 源计算模块="分部分项" 变量="脚手架" 目标模块="措施项目" 目标名称="甲" 目标单位="项" 目标单价="1" 调整量="0"/>
    <规则 源页面结构="分部分项" 源计算模块="分部分项" 变量="模板" 目标模块="措施项目" 目标名称="乙" 目标单位="项" 目标单价="1" 调整量="0"/>
  </模板>
</资源二次汇总配置>
)");
        // Without an XML declaration the root element is at 1:1, the place that the labor-root
        // case expects.
        folder_->Write("二次汇总/人工二次汇总配置.xml", "<人工>\n  <a/>\n</人工>\n");
        // No command below asks for list columns; the file is here because the configuration does
        // not load without it.
        folder_->Write(kListColumns, "<列配置><ShowConfig/></列配置>\n");
        folder_->Write("doc.xml", R"(<材机分类配置>
  <Catalog>
    <分类 分类ID="01" 名称="金属">
      <分类 分类ID="0101" 名称="钢筋" 汇总名称="钢材" 单位="t"/>
    </分类>
  </Catalog>
  <Category>
    <材机 编号="0101001" 分类ID="0101"/>
  </Category>
</材机分类配置>
)");
        std::filesystem::create_directories(folder_->path() / "材机分类");
        // The assertion stops this function at its last step, so a failure leaves the shared
        // folder in place and without a compiled classification.
        ASSERT_EQ(RunProgram({XmdxPath(), "compile", (folder_->path() / "doc.xml").string(),
                              (folder_->path() / kClassification).string()})
                      .exitCode,
                  0);
    }
    // Destroys the shared folder object after the suite's last test instead of leaving it to the
    // end of the program.
    static void TearDownTestSuite() { folder_.reset(); }

    static ToolResult Ask(std::vector<std::string> command) {
        command.insert(command.begin(), {std::string("--config"), folder_->path().string()});
        return RunTool(std::move(command));
    }

    // Held by pointer so that the folder is made in SetUpTestSuite and not while the program's
    // static objects are being set up.
    static std::unique_ptr<TempDir> folder_;
};

std::unique_ptr<TempDir> LookUpOrigin::folder_;

// The answer's text with --show-origin: {f} stands for the configuration
// folder. Without the option, the text is the same minus the places.
TEST_P(LookUpOrigin, NamesThePlaceOfEachPartOfTheAnswer) {
    const auto& [command, expected] = GetParam();
    // A copy, since the parameter is const and shared with GoogleTest; the option is added to the
    // copy.
    std::vector<std::string> asked = command;
    asked.push_back("--show-origin");
    const ToolResult result = Ask(asked);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string wanted = expected;
    // 3 is the length of the mark. As in WithPaths, the search starts at the front each time, so
    // the folder's path must not contain the mark itself.
    for (std::size_t at = wanted.find("{f}"); at != std::string::npos; at = wanted.find("{f}"))
        wanted.replace(at, 3, folder_->path().string());
    EXPECT_EQ(result.out, wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LookUpOrigin,
    testing::Values(
        std::pair{std::vector<std::string>{"col-to-field", "名称"},
                  std::string("name: Name\norigin: {f}/基本配置/列名属性名对应配置.xml:4:5\n")},
        std::pair{
            std::vector<std::string>{"col-to-field", "名称", "--equipment"},
            std::string("name: EquipName\norigin: {f}/基本配置/列名属性名对应配置.xml:7:5\n")},
        std::pair{std::vector<std::string>{"field-to-col", "Code"},
                  std::string("name: 编码\norigin: {f}/基本配置/列名属性名对应配置.xml:3:5\n")},
        std::pair{std::vector<std::string>{"default-lib", "材料", "--spec", "土建"},
                  std::string("lib: 甲库\norigin: {f}/基本配置/默认资源库配置.xml:3:5\n")},
        std::pair{std::vector<std::string>{"find-order", "材料", "--spec", "土建"},
                  std::string("list:\n  - 甲  {f}/基本配置/资源检索顺序配置.xml:4:7\n"
                              "  - 乙  {f}/基本配置/资源检索顺序配置.xml:5:7\n"
                              "origin: {f}/基本配置/资源检索顺序配置.xml:3:5\n")},
        // Each replacement that changed the text, in the order applied: 米 comes
        // first in the table's order, so 立方米 is never met whole.
        std::pair{std::vector<std::string>{"convert-unit", "3立方米与2米"},
                  std::string("text: 3立方m与2m\norigin: {f}/基本配置/标准单位转换配置.xml:4:5\n")},
        std::pair{std::vector<std::string>{"summary-rule", "清单计价.分部分项", "模板", "分部分项"},
                  std::string("targetModule: 措施项目\ntargetName: 乙\ntargetUnit: 项\n"
                              "targetPrice: 1\nadjustment: 0\n"
                              "origin: {f}/二次汇总/资源二次汇总配置.xml:4:5\n")},
        std::pair{std::vector<std::string>{"labor-root"},
                  std::string(
                      "name: 人工\nchildren: 1\norigin: {f}/二次汇总/人工二次汇总配置.xml:1:1\n")},
        std::pair{std::vector<std::string>{"catalog"},
                  std::string(" []\n  金属 [01]  {f}/材机分类/材机分类配置.xmdx:4:5\n"
                              "    钢筋 [0101] t  {f}/材机分类/材机分类配置.xmdx:5:7\n")},
        std::pair{std::vector<std::string>{"find-summary", "钢材", "t"},
                  std::string("item:\n  id: 0101\n  name: 钢筋\n  summary: 钢材\n  unit: t\n"
                              "  price: 0\n  convertUnit: \n  factor: 0\n"
                              "origin: {f}/材机分类/材机分类配置.xmdx:5:7\n")},
        std::pair{std::vector<std::string>{"category", "0101001"},
                  std::string("code: 0101001\nclassifyId: 0101\n"
                              "origin: {f}/材机分类/材机分类配置.xmdx:9:5\n")},
        std::pair{std::vector<std::string>{"category-count"},
                  std::string("count: 1\norigin: {f}/材机分类/材机分类配置.xmdx:8:3\n")}));

TEST(ShowOriginOption, ACommandThatIsNoLookUpRefusesIt) {
    // The option stands after the command in two cases and before it in one, since both positions
    // must be refused. The folders given to `diff` are valid, so the refusal can come only from
    // the option.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"summary", "--show-origin"},
          std::vector<std::string>{"--show-origin", "check"},
          std::vector<std::string>{"diff", kSampleConfig.string(), kSampleConfig.string(),
                                   "--show-origin"}}) {
        const ToolResult result = RunTool(command);
        EXPECT_EQ(result.exitCode, 2);
        // The comparison ends before the command's name, which differs from case to case.
        EXPECT_THAT(result.err, testing::StartsWith("kasysconfig: --show-origin is an option of "
                                                    "the look-ups, not of "));
    }
}

TEST(ShowOriginOption, ALookUpTakesItBeforeOrAfterTheCommand) {
    const std::string config = kSampleConfig.string();
    // The two outputs are compared with each other and not with a fixed text, so the test holds
    // when the sample configuration is edited.
    EXPECT_EQ(RunTool({"--show-origin", "--config", config, "units", "人工"}).out,
              RunTool({"--config", config, "units", "人工", "--show-origin"}).out);
}

}  // namespace
}  // namespace kasys::test
