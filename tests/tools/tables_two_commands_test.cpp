/*
 * Runs the commands for search orders, standard code prefixes, sort rules and related libraries,
 * first on a small folder full of edge cases and then on the sample configuration. The JSON
 * answers are compared as text, while further tests cover usage errors, the warning for an unknown
 * resource type and the plain text output. SetUp writes four files into a folder that is new for
 * each test, and the expected answers follow from their entries. The last test stands apart: it
 * makes a large rule file and runs the tool under a memory limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"
#include "tests/tools/CommandAnswers.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines the two names tested above when it builds with the address or thread sanitizer. The
// memory test at the end of the file is skipped if this is set.
#define KASYS_TEST_SANITIZED 1
#endif

namespace kasys::test {
namespace {

class TablesTwoFixture : public testing::Test {
protected:
    // The entries are chosen for their edge cases: a selection without libraries (装饰), two blocks
    // for the type 定额, an empty place in the resource order, two sort rules with one keyword and
    // two relation rules with one ResLib. The expected answers depend on the order of the repeated
    // ones, so moving them changes the results.
    void SetUp() override {
        folder_.Write("基本配置/资源检索顺序配置.xml", R"(<检索顺序>
  <类型 Type="清单"><选择 Name="建筑工程.土建"><库 Name="清单一"/><库 Name="清单二"/></选择></类型>
  <类型 Type="材料"><选择 Name="土建"><库 Name="材料库"/></选择><选择 Name="装饰"/></类型>
  <类型 Type="定额"><选择 Name="市政工程"><库 Name="旧定额"/></选择></类型>
  <类型 Type="定额"><选择 Name="建筑工程"><库 Name="建筑定额"/></选择></类型>
</检索顺序>)");
        folder_.Write("基本配置/标准定额编号前缀.xml",
                      R"(<前缀><前缀 Name="A1"/><前缀 Name="B12"/></前缀>)");
        folder_.Write("基本配置/排序配置.xml", R"(<排序配置>
  <ResourceOrder order="人工;材料;;机械"/>
  <SortOrder>
    <规则 关键字="人材机汇总" 材料="钢材;;水泥" 定额="土方；砌筑" 清单="010101"/>
    <规则 关键字="人材机汇总" 材料="后者"/>
  </SortOrder>
</排序配置>)");
        folder_.Write("基本配置/关联库规则配置.xml", R"(<规则表>
  <规则 ResLib="北京定额" DesLib="北京材料;信息价"/>
  <规则 ResLib="北京定额" DesLib="企业库"/>
</规则表>)");
    }

    TempDir folder_;
};

// 清单 is looked up by project type and specialty joined with a dot, 材料 by specialty alone and 定额 by
// project type alone. Of the two 定额 blocks the later replaces the earlier, so 市政工程 is gone;
// likewise the second sort rule leaves nothing of the first, and type6 and type7 are empty.
// Relation rules add up instead: 北京定额 is related to 北京材料, 信息价 and 企业库. The empty place in
// "人工;材料;;机械" is kept as 0, giving [1,2,0,3]. B12-3 is not standard although B12 is listed.
TEST_F(TablesTwoFixture, CommandsAnswerFromTheFolder) {
    ExpectAnswers(
        folder_.path(),
        {{"FindOrder",
          {"find-order", "清单", "--project", "建筑工程", "--spec", "土建"},
          R"({"found":true,"list":["清单一","清单二"]})"},
         {"FindOrderBySpecialty",
          {"find-order", "材料", "--project", "安装工程", "--spec", "土建"},
          R"({"found":true,"list":["材料库"]})"},
         {"FindOrderEmptyList",
          {"find-order", "材料", "--project", "装饰工程", "--spec", "装饰"},
          R"({"found":true,"list":[]})"},
         {"FindOrderReplacedType",
          {"find-order", "定额", "--project", "市政工程", "--spec", "市政"},
          R"({"found":false})"},
         {"FindOrderWithoutOwner", {"find-order", "清单"}, R"({"found":false})"},
         // A type's order is chosen by what the type needs alone.
         {"FindOrderQuotaByProjectType",
          {"find-order", "定额", "--project", "建筑工程"},
          R"({"found":true,"list":["建筑定额"]})"},
         {"FindOrderMaterialBySpecialty",
          {"find-order", "材料", "--spec", "土建"},
          R"({"found":true,"list":["材料库"]})"},
         {"StdCode", {"std-code", "A1-001"}, R"({"standard":true})"},
         {"StdCodeSmallLetter", {"std-code", "a1-001"}, R"({"standard":false})"},
         {"StdCodeThreeCharacterPrefix", {"std-code", "B12-3"}, R"({"standard":false})"},
         {"ResourceOrder",
          {"resource-order"},
          R"({"order":[1,2,0,3],"orderTexts":["人工","材料","","机械"]})"},
         {"SortItemLastRuleWins",
          {"sort-item", "人材机汇总"},
          R"({"found":true,"keyword":"人材机汇总","type2":["后者"],"type6":[],"type7":[],)"
          R"("typeTexts":{"type2":"材料","type6":"定额","type7":"清单"}})"},
         {"SortItemMissing", {"sort-item", "措施项目"}, R"({"found":false})"},
         {"RelatedUnion", {"related", "北京定额", "企业库"}, R"({"related":true})"},
         {"RelatedFromList", {"related", "北京定额", "信息价"}, R"({"related":true})"},
         {"RelatedNotSymmetric", {"related", "信息价", "北京定额"}, R"({"related":false})"}});
}

// An empty `inMessage` is found in any text, so for those cases only the exit code and the empty
// output are tested.
struct UsageCase {
    const char* label;
    std::vector<std::string> command;
    const char* inMessage;
};

// Which option is missed depends on the type: 清单 needs both, 材料 the specialty and 定额 the project
// type. Names that the tool does not know are refused and repeated in the message.
TEST_F(TablesTwoFixture, WrongUseIsAUsageError) {
    const std::vector<UsageCase> cases = {
        {"ProjectWithoutSpec", {"find-order", "清单", "--project", "建筑工程"}, "--spec"},
        {"SpecWithoutProject", {"find-order", "清单", "--spec", "土建"}, "--project"},
        {"MaterialWithoutSpec", {"find-order", "材料", "--project", "建筑工程"}, "--spec"},
        {"QuotaWithoutProject", {"find-order", "定额", "--spec", "土建"}, "--project"},
        {"UnknownProject",
         {"find-order", "清单", "--project", "钢结构工程", "--spec", "土建"},
         "钢结构工程"},
        {"UnknownSpecialty",
         {"find-order", "清单", "--project", "建筑工程", "--spec", "幕墙"},
         "幕墙"},
        {"FindOrderWithoutType", {"find-order"}, ""},
        {"StdCodeWithoutCode", {"std-code"}, ""},
        {"ResourceOrderWithArgument", {"resource-order", "人工"}, ""},
        {"SortItemWithoutKeyword", {"sort-item"}, ""},
        {"RelatedWithOneName", {"related", "北京定额"}, ""},
    };
    for (const UsageCase& c : cases) {
        const ToolResult result = RunJson(folder_.path(), c.command);
        EXPECT_EQ(result.exitCode, 2) << c.label;
        EXPECT_THAT(result.err, testing::HasSubstr(c.inMessage)) << c.label;
        EXPECT_EQ(result.out, "") << c.label;
    }
}

// A resource type that the application library does not know is asked as it
// is, as a client would ask it, with a warning that names it.
TEST_F(TablesTwoFixture, UnknownResourceTypeIsAskedWithAWarning) {
    const ToolResult result = RunJson(
        folder_.path(), {"find-order", "不存在", "--project", "建筑工程", "--spec", "土建"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Answer(result), R"({"found":false})");
    EXPECT_THAT(result.err, testing::StartsWith("kasysconfig: warning: unknown resource type "
                                                "\"不存在\" (known: 人工, 材料, "));
}

// The resource types are shown by their texts.
TEST_F(TablesTwoFixture, TextShowsResourceTypesByTheirTexts) {
    // The place with 0 in the resource order is shown as (unknown), not dropped, so the positions
    // still match the file. Empty lists of a sort rule are shown as (none), and a look-up without
    // a result still exits with 0.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"resource-order"}, "人工\n材料\n(unknown)\n机械\n"},
        {{"sort-item", "人材机汇总"},
         "keyword: 人材机汇总\n材料:\n  - 后者\n定额: (none)\n清单: (none)\n"},
        {{"sort-item", "措施项目"}, "no sort rule \"措施项目\"\n"},
        {{"find-order", "清单"}, "no search order of resource type \"清单\" without a project\n"},
        {{"find-order", "定额", "--project", "市政工程", "--spec", "市政"},
         "no search order of resource type \"定额\" for project type \"市政工程\" and specialty "
         "\"市政\"\n"},
        {{"find-order", "材料", "--spec", "土建"}, "list:\n  - 材料库\n"},
    };
    for (const auto& [command, text] : cases) {
        std::vector<std::string> args = {"--config", folder_.path().string()};
        args.insert(args.end(), command.begin(), command.end());
        const ToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << command.front() << ": " << result.err;
        EXPECT_EQ(result.out, text) << command.front();
    }
}

// Here the numbers in ResourceOrder are not simply ascending: 主材 is 5, 设备 4 and 机械 3, so the list
// keeps the order of the file and not that of the numbers.
TEST(TablesTwoSample, CommandsAnswerFromTheSampleConfiguration) {
    ExpectAnswers(
        SampleConfig(),
        {{"FindOrderBill",
          {"find-order", "清单", "--project", "建筑工程", "--spec", "土建"},
          R"({"found":true,"list":["房屋建筑与装饰工程工程量计算规范GB50854-2013","北京市房屋建筑与装饰工程补充清单"]})"},
         {"FindOrderMaterial",
          {"find-order", "材料", "--project", "安装工程", "--spec", "电气"},
          R"({"found":true,"list":["2021北京市安装工程主要材料价格","电线电缆市场价"]})"},
         {"FindOrderQuota",
          {"find-order", "定额", "--project", "园林工程", "--spec", "园林"},
          R"({"found":true,"list":["2021北京市园林绿化工程预算定额"]})"},
         {"StdCode", {"std-code", "A4-12"}, R"({"standard":true})"},
         {"StdCodeSupplementary", {"std-code", "补1-1"}, R"({"standard":false})"},
         {"ResourceOrder",
          {"resource-order"},
          R"({"order":[1,2,5,4,3],"orderTexts":["人工","材料","主材","设备","机械"]})"},
         {"SortItemFullWidthSeparators",
          {"sort-item", "分部分项"},
          R"({"found":true,"keyword":"分部分项","type2":["主要材料","辅助材料","周转材料"],)"
          R"("type6":["建筑工程","装饰工程","安装工程"],"type7":["010101","010401","010501","011101"],)"
          R"("typeTexts":{"type2":"材料","type6":"定额","type7":"清单"}})"},
         {"RelatedUnion",
          {"related", "2021北京市房屋建筑与装饰工程预算定额", "企业自编材料库"},
          R"({"related":true})"},
         {"RelatedNotSymmetric",
          {"related", "企业自编材料库", "2021北京市房屋建筑与装饰工程预算定额"},
          R"({"related":false})"}});
}

TEST(TablesTwoSample, SummaryReportsTheObjectsLoaded) {
    const ToolResult result = RunJson(SampleConfig(), {"summary"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The accessor and its status are looked for as one piece, so a status "loaded" of some other
    // object cannot satisfy the check.
    for (const char* accessor :
         {"GetFindOrderConfig", "GetStdRatHeadConfig", "GetSortConfig", "GetRelateConfig"}) {
        EXPECT_THAT(result.out, testing::HasSubstr(std::string(R"({"accessor":")") + accessor +
                                                   R"(","status":"loaded"})"));
    }
}

// 30,000 rules of one library (1 MB) once took 8 GiB, each rule's names
// joined to all before them. The program runs with its address space limited
// to 1 GiB, which the sanitizers' own reservations exceed.
TEST(TablesTwoManyRules, ManyRulesOfOneLibraryAreAnsweredInLittleMemory) {
#ifdef KASYS_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#else
    // If every rule held the names of all before it, 30,000 rules would hold 30,000 * 30,001 / 2,
    // about 450 million names, far beyond the limit.
    constexpr int kRules = 30'000;
    std::string rules = "<规则表>\n";
    for (int i = 0; i < kRules; ++i) {
        // A line has 36 characters and the terminating zero, so 64 are enough; %05d keeps the
        // length the same up to the last number, 29999.
        char rule[64];
        std::snprintf(rule, sizeof rule, "  <E ResLib=\"A\" DesLib=\"lib%05d\"/>\n", i);
        rules += rule;
    }
    TempDir folder;
    folder.Write("基本配置/关联库规则配置.xml", rules + "</规则表>\n");
    const auto related = [&](const std::string& library) {
        // ulimit -v counts in KiB, so 1048576 is 1 GiB. The && keeps the tool from running without
        // the limit if setting it fails, and exec puts the tool in the shell's place, so that the
        // exit code is its own. The first word after the script becomes $0, here the tool, and the
        // rest are its arguments.
        return RunProgram({"/bin/sh", "-c", "ulimit -v 1048576 && exec \"$0\" \"$@\"", ToolPath(),
                           "--plugin", BuiltPluginPath(), "--config", folder.path().string(),
                           "--json", "related", "A", library});
    };
    // The first, the last and a middle rule, then the first name past the end, which must not be
    // related.
    for (const auto& [library, answer] : {std::pair{"lib00000", "true"},
                                          {"lib29999", "true"},
                                          {"lib14999", "true"},
                                          {"lib30000", "false"}}) {
        const ToolResult result = related(library);
        EXPECT_EQ(result.exitCode, 0) << library << ": " << result.err;
        // The line end is part of the expected text, since the output is compared here without
        // Answer.
        EXPECT_EQ(result.out, std::string(R"({"related":)") + answer + "}\n") << library;
    }
#endif
}

}  // namespace
}  // namespace kasys::test
