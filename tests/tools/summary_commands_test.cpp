/*
 * Runs the summary-rule and labor-root commands against folders written for each test and against
 * the sample configuration, and compares their JSON answers with fixed texts. The fixture writes
 * the rule file and the labor file separately, so a test can leave out either or both. A look-up
 * that finds nothing is an answer of its own, {"found":false}, whereas wrong arguments give exit
 * code 2, a usage message and no output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/tools/CommandAnswers.h"

namespace kasys::test {
namespace {

class SummaryCommandsTest : public testing::Test {
protected:
    // The template with the empty type holds a rule whose 变量 would match 柴油, so that
    // SkippedTemplate can show that the template is not used.
    void WriteRules() {
        folder_.Write("二次汇总/资源二次汇总配置.xml", R"(<资源二次汇总配置>
  <模板 模板类型="清单计价">
    <规则 源页面结构="分部分项工程量清单" 源计算模块="分部分项" 变量="脚手架;模板"
          目标模块="措施项目" 目标名称="脚手架工程" 目标单位="项" 目标单价="按系数计算" 调整量="2.675"/>
  </模板>
  <模板 模板类型="">
    <规则 源页面结构="人材机汇总表" 源计算模块="人材机汇总" 变量="柴油"
          目标模块="费用汇总" 目标名称="跳过" 目标单位="元"/>
  </模板>
  <模板 模板类型="定额计价">
    <规则 源页面结构="人材机汇总表" 源计算模块="人材机汇总" 变量="柴油;汽油"
          目标模块="费用汇总" 目标名称="机械燃料动力费" 目标单位="元" 目标单价="市场价" 调整量="-0.5"/>
    <规则 源页面结构="定额预算书" 变量=""/>
  </模板>
</资源二次汇总配置>)");
    }
    void WriteLabor() {
        folder_.Write("二次汇总/人工二次汇总配置.xml",
                      R"(<人工二次汇总配置><工种 名称="普工"/><工种 名称="技工"/>)"
                      R"(<工种 名称="机上人工"/></人工二次汇总配置>)");
    }

    TempDir folder_;
};

// The first argument is the template's type, a dot and the page structure. The second matches when
// a part of 变量 occurs in it, spaces aside: "综合 脚手 架" contains 脚手架, and "0#柴油" contains 柴油.
TEST_F(SummaryCommandsTest, AnswerFromTheFolder) {
    WriteRules();
    WriteLabor();
    ExpectAnswers(
        folder_.path(),
        {{"FirstTemplate",
          {"summary-rule", "清单计价.分部分项工程量清单", "综合 脚手 架", "分部分项"},
          R"({"found":true,"targetModule":"措施项目","targetName":"脚手架工程","targetUnit":"项",)"
          R"("targetPrice":"按系数计算","adjustment":2.675})"},
         {"LaterTemplate",
          {"summary-rule", "定额计价.人材机汇总表", "0#柴油", "人材机汇总"},
          R"({"found":true,"targetModule":"费用汇总","targetName":"机械燃料动力费",)"
          R"("targetUnit":"元","targetPrice":"市场价","adjustment":-0.5})"},
         {"OtherModule",
          {"summary-rule", "清单计价.分部分项工程量清单", "脚手架", "措施项目"},
          R"({"found":false})"},
         {"SkippedTemplate",
          {"summary-rule", ".人材机汇总表", "柴油", "人材机汇总"},
          R"({"found":false})"},
         {"LaborRoot",
          {"labor-root"},
          R"({"found":true,"name":"人工二次汇总配置","children":3})"}});
}

TEST_F(SummaryCommandsTest, LaborRootWithoutTheRuleFile) {
    WriteLabor();
    ExpectAnswers(
        folder_.path(),
        {{"LaborRoot", {"labor-root"}, R"({"found":true,"name":"人工二次汇总配置","children":3})"},
         {"NoRules",
          {"summary-rule", "清单计价.分部分项工程量清单", "脚手架", "分部分项"},
          R"({"found":false})"}});
}

// Missing files are no error for these commands: they answer as if the rule or the root were not
// there.
TEST_F(SummaryCommandsTest, EmptyFolderFindsNothing) {
    ExpectAnswers(folder_.path(),
                  {{"NoLabor", {"labor-root"}, R"({"found":false})"},
                   {"NoRules",
                    {"summary-rule", "清单计价.分部分项工程量清单", "脚手架", "分部分项"},
                    R"({"found":false})"}});
}

TEST_F(SummaryCommandsTest, WrongUseIsAUsageError) {
    // The rules are present, so that the arguments alone can be the reason for the failure.
    WriteRules();
    // 措施 is refused as a module, whereas 措施项目 in AnswerFromTheFolder is a known one that merely
    // has no rule there.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"summary-rule", "清单计价.分部分项工程量清单", "脚手架", "措施"},
          std::vector<std::string>{"summary-rule", "清单计价.分部分项工程量清单", "脚手架"},
          std::vector<std::string>{"summary-rule", "a", "b", "分部分项", "extra"},
          // The empty module is as unknown as any other text.
          std::vector<std::string>{"summary-rule", "清单计价.分部分项工程量清单", "脚手架", ""},
          std::vector<std::string>{"labor-root", "extra"}}) {
        const ToolResult result = RunJson(folder_.path(), command);
        EXPECT_EQ(result.exitCode, 2) << command.back() << ": " << result.err;
        EXPECT_NE(result.err.find("usage: "), std::string::npos) << command.back();
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

// The sample's rule gives an adjustment of 0, which is still printed as a number and not left out.
TEST(SummaryCommandsSampleTest, AnswerOnTheSampleConfiguration) {
    ExpectAnswers(SampleConfig(),
                  {{"Scaffolding",
                    {"summary-rule", "清单计价.分部分项工程量清单", "综合脚手架", "分部分项"},
                    R"({"found":true,"targetModule":"措施项目","targetName":"脚手架工程",)"
                    R"("targetUnit":"项","targetPrice":"按系数计算","adjustment":0})"},
                   {"LaborRoot",
                    {"labor-root"},
                    R"({"found":true,"name":"人工二次汇总配置","children":4})"}});
}

}  // namespace
}  // namespace kasys::test
