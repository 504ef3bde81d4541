// `kasysconfig diff` and `--show-origin`: pairs of small configuration roots,
// each holding the kinds of change that clients see and those they do not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

const std::filesystem::path kSampleConfig =
    std::filesystem::path(KASYS_SOURCE_DIR) / "examples/config";

constexpr const char* kUnits = "基本配置/单位下拉菜单配置.xml";
constexpr const char* kPaths = "基本配置/记忆路径配置.xml";
constexpr const char* kFindOrder = "基本配置/资源检索顺序配置.xml";
constexpr const char* kClassificationXml = "材机分类/材机分类配置.xml";
constexpr const char* kClassification = "材机分类/材机分类配置.xmdx";

ToolResult Diff(const std::filesystem::path& a, const std::filesystem::path& b, bool json = false) {
    std::vector<std::string> args = {"diff", a.string(), b.string()};
    if (json)
        args.insert(args.begin(), "--json");
    return RunTool(std::move(args));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

constexpr const char* kListColumns = "界面配置/标准配置/列配置/工程量.xml";

// Two roots, "a" and "b", below one temporary folder, each with what the
// loaders need to load at all: the list column file and the classification's
// folder.
class DiffPair : public testing::Test {
protected:
    void SetUp() override {
        for (const std::filesystem::path& root : {A(), B()}) {
            folder_.Write(root.filename().string() + "/" + kListColumns,
                          "<列配置><ShowConfig/></列配置>\n");
            std::filesystem::create_directories(root / "材机分类");
        }
    }

    std::filesystem::path A() const { return folder_.path() / "a"; }
    std::filesystem::path B() const { return folder_.path() / "b"; }
    void WriteA(const std::string& file, const std::string& text) {
        folder_.Write("a/" + file, text);
    }
    void WriteB(const std::string& file, const std::string& text) {
        folder_.Write("b/" + file, text);
    }

    TempDir folder_;
};

TEST(DiffCommand, AFolderAgainstItselfHasNoDifference) {
    const ToolResult text = Diff(kSampleConfig, kSampleConfig);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "");
    const ToolResult json = Diff(kSampleConfig, kSampleConfig, true);
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, "{\"same\":true,\"differences\":[]}\n");
}

TEST_F(DiffPair, UnitListsCompareByGroupAndTheOrderOfTheirUnits) {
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
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

TEST_F(DiffPair, AClassificationCompiledAsVersionOneHasNoDifferenceFromVersionTwo) {
    const std::filesystem::path xml = kSampleConfig / kClassificationXml;
    for (const auto& [root, version] : {std::pair{A(), "1"}, std::pair{B(), "2"}}) {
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

TEST(DiffCommand, ExitStatusesOfUsageAndOfAFolderThatCannotBeLoaded) {
    EXPECT_EQ(RunTool({"diff", kSampleConfig.string()}).exitCode, 2);
    const ToolResult missing = RunTool({"diff", kSampleConfig.string(), "/no/such/folder"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_THAT(missing.err, testing::HasSubstr("\"/no/such/folder\" is not an existing folder"));
}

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
        command.insert(command.begin(), {std::string("--config"), folder_.path().string()});
        return RunTool(std::move(command));
    }
    std::string File() const { return (folder_.path() / kUnits).string(); }

    TempDir folder_;
};

TEST_F(ShowOrigin, EachUnitOfAListNamesTheLineAndColumnOfItsElement) {
    const ToolResult text = Ask({"units", "人工", "--show-origin"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "工日  " + File() + ":2:20\n工时  " + File() + ":4:5\norigin: " + File() +
                            ":3:3\nreplaces: " + File() + ":2:3\n");
    const ToolResult json = Ask({"--json", "units", "人工", "--show-origin"});
    const std::string place = "{\"file\":\"" + File() + "\",\"line\":";
    EXPECT_EQ(json.out, "{\"found\":true,\"units\":[\"工日\",\"工时\"],\"origins\":[" + place +
                            "2,\"column\":20}," + place + "4,\"column\":5}],\"origin\":" + place +
                            "3,\"column\":3},\"replaces\":[" + place + "2,\"column\":3}]}\n");
}

TEST_F(ShowOrigin, WithoutTheOptionTheAnswerIsAsBefore) {
    EXPECT_EQ(Ask({"units", "人工"}).out, "工日\n工时\n");
    EXPECT_EQ(Ask({"--json", "units", "人工"}).out,
              "{\"found\":true,\"units\":[\"工日\",\"工时\"]}\n");
}

}  // namespace
}  // namespace kasys::test
