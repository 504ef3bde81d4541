/*
 * Runs the look-up commands for column names, remembered paths, default libraries, units and
 * column layouts, plus path-set and find-order, and checks exit code, standard output and standard
 * error. Ask puts the configuration folder and --json before a command, and ExpectAnswers goes
 * through a table of commands and compares each answer as text. FixtureCommands writes a small
 * folder of its own for each test, while SampleCommands uses the sample configuration, or a copy
 * of it where the command writes. Exit code 0 covers "not found" and warnings, 2 a wrong argument
 * and 3 a missing column file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atl/CString.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/config/QkOrderModel.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

const std::filesystem::path kSampleConfig =
    std::filesystem::path(KASYS_SOURCE_DIR) / "examples/config";

// The first of `columns` (all mapping to one field) in the order in which
// the column table enumerates them.
std::string FirstInEnumeration(const std::vector<std::u16string>& columns) {
    // Several columns may map to one field, and the way back from the field gives the first in the
    // table's enumeration, which need not be the first in the file. The expected name is therefore
    // taken from the model of that order and not written down. `columns` must not be empty, since
    // front() of an empty list is undefined.
    return CString(QkEnumerationOrder(columns).front()).ToUtf8();
}

// Standard output without its line end.
std::string Answer(const ToolResult& result) {
    std::string out = result.out;
    // The test for empty comes first, because back() of an empty string is undefined.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// The command comes by value and its words are copied behind the global options, so callers can
// pass a braced list.
ToolResult Ask(const std::filesystem::path& config, std::vector<std::string> command) {
    std::vector<std::string> args = {"--config", config.string(), "--json"};
    args.insert(args.end(), command.begin(), command.end());
    return RunTool(std::move(args));
}

// `json` is the complete answer without its line end, so the order of the keys and the lack of
// spaces count too.
struct CommandCase {
    const char* label;
    std::vector<std::string> command;
    std::string json;
};

// Each case is a run of its own, in the order of the list, so a later case sees what an earlier
// one has written to the folder. The checks are not fatal: one wrong answer does not hide the
// rest.
void ExpectAnswers(const std::filesystem::path& config, const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        const ToolResult result = Ask(config, c.command);
        EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
        EXPECT_EQ(Answer(result), c.json) << c.label;
    }
}

class FixtureCommands : public testing::Test {
protected:
    // The root elements, such as <映射> and <库>, are named differently from those in the cases of
    // schemas_test.cpp, and the commands still have to find their entries. 编码 stands under 其他 only
    // and 设备名称 under 设备性材料 only, so an answer shows which group was searched.
    void SetUp() override {
        folder_.Write("基本配置/列名属性名对应配置.xml", R"(<映射>
  <类型 Type="其他"><列 Col="编码" Field="Code"/><列 Col="工程量" Field="Quantity"/><列 Col="数量" Field="Quantity"/></类型>
  <类型 Type="材料"><列 Col="材料名称" Field="Name"/></类型>
  <类型 Type="设备性材料"><列 Col="设备名称" Field="Name"/></类型>
</映射>)");
        folder_.Write("基本配置/记忆路径配置.xml",
                      R"(<root><Item Name="打开工程" Value="D:\工程\一"/></root>)");
        // The entry with the empty Key answers for an empty --spec, but not for a command without
        // --spec: that one finds nothing, as DefaultLib and DefaultLibWithoutProject show.
        folder_.Write("基本配置/默认资源库配置.xml", R"(<库>
  <资源 Type="材料"><专业 Key="土建" ResLib="建筑材料库"/><专业 Key="" ResLib="无专业库"/></资源>
</库>)");
        folder_.Write("基本配置/标准单位转换配置.xml", R"(<单位>
  <ConvertSet><单位 oldUnitName="平方米, 平米" newUnitName="m2"/></ConvertSet>
  <AmountLevelSet><单位 oldUnitName="10M3" newUnitName="10立方米"/></AmountLevelSet>
</单位>)");
        folder_.Write(
            "界面配置/标准配置/列配置/工程量.xml",
            R"(<列><ShowConfig><模块 类型="分部分项"><列表 关键字="清单" 列配置="序号,50;名称,200"/></模块></ShowConfig></列>)");
    }

    TempDir folder_;
};

// With --equipment the given type does not count: 设备名称 is found although 材料 was asked, and 编码 is
// not found although 其他 has it. Column, field and unit look-ups that fail give back the text they
// were asked for, the others an empty one. convert-unit replaces names inside a longer text,
// "12平米+3平方米" becoming "12m2+3m2", as both names stand in one comma-separated oldUnitName.
// amount-unit finds "10M3" when asked for "10m3". The path is stored with single backslashes,
// which JSON doubles.
TEST_F(FixtureCommands, AnswerFromTheFixtureFolder) {
    ExpectAnswers(
        folder_.path(),
        {{"ColToField", {"col-to-field", "编码"}, R"({"found":true,"name":"Code"})"},
         {"ColToFieldEquipment",
          {"col-to-field", "编码", "其他", "--equipment"},
          R"({"found":false,"name":"编码"})"},
         {"ColToFieldEquipmentOverType",
          {"col-to-field", "设备名称", "材料", "--equipment"},
          R"({"found":true,"name":"Name"})"},
         {"ColToFieldType",
          {"col-to-field", "材料名称", "材料"},
          R"({"found":true,"name":"Name"})"},
         {"FieldToColSharedField",
          {"field-to-col", "Quantity"},
          R"({"found":true,"name":")" + FirstInEnumeration({u"工程量", u"数量"}) + R"("})"},
         {"FieldToColType",
          {"field-to-col", "Name", "材料"},
          R"({"found":true,"name":"材料名称"})"},
         {"FieldToColMissing", {"field-to-col", "Price"}, R"({"found":false,"name":"Price"})"},
         {"PathGet", {"path-get", "打开工程"}, R"({"found":true,"value":"D:\\工程\\一"})"},
         {"PathGetMissing", {"path-get", "未存"}, R"({"found":false,"value":""})"},
         {"DefaultLib",
          {"default-lib", "材料", "--spec", "土建"},
          R"({"found":true,"lib":"建筑材料库"})"},
         {"DefaultLibWithoutProject", {"default-lib", "材料"}, R"({"found":false,"lib":""})"},
         {"DefaultLibUnknownSpecialtyValue",
          {"default-lib", "材料", "--spec", ""},
          R"({"found":true,"lib":"无专业库"})"},
         {"ConvertUnit", {"convert-unit", "12平米+3平方米"}, R"({"found":true,"text":"12m2+3m2"})"},
         {"ConvertUnitMissing", {"convert-unit", "3吨"}, R"({"found":false,"text":"3吨"})"},
         {"AmountUnit", {"amount-unit", "10m3"}, R"({"found":true,"unit":"10立方米"})"},
         {"AmountUnitMissing", {"amount-unit", "吨"}, R"({"found":false,"unit":"吨"})"},
         {"Columns",
          {"columns", "分部分项", "清单"},
          R"({"found":true,"config":"序号,50;名称,200"})"},
         {"ColumnsMissing", {"columns", "分部分项", "定额"}, R"({"found":false,"config":""})"}});
}

// The order of the cases matters: the second run can only know the new path from the file that the
// first one wrote, and the third shows that writing it kept the entry already there.
TEST_F(FixtureCommands, PathSetAnswersAndPersists) {
    ExpectAnswers(
        folder_.path(),
        {{"Set", {"path-set", "导出报表", "E:\\报表"}, R"({"value":"E:\\报表"})"},
         {"ReadInNextRun", {"path-get", "导出报表"}, R"({"found":true,"value":"E:\\报表"})"},
         {"EarlierEntryKept",
          {"path-get", "打开工程"},
          R"({"found":true,"value":"D:\\工程\\一"})"}});
}

// 钢结构 is not a specialty the tool knows, so it is refused. A known one without an entry, such as
// 装饰 in TextSaysWhatWasNotFound, is simply not found, with exit code 0.
TEST_F(FixtureCommands, UnknownSpecialtyIsAUsageError) {
    const ToolResult result = Ask(folder_.path(), {"default-lib", "材料", "--spec", "钢结构"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, testing::HasSubstr("钢结构"));
    EXPECT_EQ(result.out, "");
}

TEST_F(FixtureCommands, MissingColumnFileExitsWithItsPath) {
    // This folder is not created, so the column file cannot be there. The one that SetUp wrote
    // stays at the default place, and the failure shows that the path table given with --paths is
    // the one followed.
    const std::filesystem::path interfaceFolder = folder_.path() / "界面";
    const std::filesystem::path paths =
        folder_.Write("paths.txt", "界面配置=" + interfaceFolder.string() + "\n");
    const ToolResult result = RunTool({"--config", folder_.path().string(), "--paths",
                                       paths.string(), "--json", "columns", "分部分项", "清单"});
    EXPECT_EQ(result.exitCode, 3);
    // The plug-in's message as it is, and the file as the file system sees it
    // on a line of its own.
    EXPECT_EQ(result.err, "kasysconfig: 找不到列配置文件" + interfaceFolder.string() +
                              "\\标准配置\\列配置\\工程量.xml\nkasysconfig: the file: " +
                              interfaceFolder.string() + "/标准配置/列配置/工程量.xml\n");
    EXPECT_EQ(result.out, "");
}

// A resource type that the application library does not know, the empty one
// too, is asked as it is, as a client would ask it, with a warning that names
// it. The empty specialty is asked as the unknown one, without a word.
TEST_F(FixtureCommands, UnknownResourceTypeIsAskedWithAWarning) {
    // When `warned` is the empty text, the warning is still expected, with the type shown as "" in
    // its message.
    struct WarningCase {
        const char* label;
        std::vector<std::string> command;
        std::string json;
        std::string warned;  // the resource type named; empty: no warning
    };
    const std::vector<WarningCase> cases = {
        {"DefaultLibUnknown",
         {"default-lib", "人工费", "--spec", "土建"},
         R"({"found":false,"lib":""})",
         "人工费"},
        {"DefaultLibEmpty",
         {"default-lib", "", "--spec", "土建"},
         R"({"found":false,"lib":""})",
         ""},
        {"DefaultLibEmptyWithoutProject", {"default-lib", ""}, R"({"found":false,"lib":""})", ""},
        {"FindOrderUnknown", {"find-order", "人工费"}, R"({"found":false})", "人工费"},
        {"FindOrderEmpty", {"find-order", ""}, R"({"found":false})", ""},
    };
    // The warning goes to standard error alone: the exit code stays 0 and standard output holds
    // nothing but the JSON.
    for (const WarningCase& c : cases) {
        const ToolResult result = Ask(folder_.path(), c.command);
        EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
        EXPECT_EQ(Answer(result), c.json) << c.label;
        EXPECT_THAT(result.err,
                    testing::StartsWith("kasysconfig: warning: unknown resource type \"" +
                                        c.warned + "\" (known: 人工, 材料, "))
            << c.label;
    }
    // The counterpart: known types leave standard error empty, also with an empty specialty. The
    // first element spells out its type, from which the type of the whole braced list is deduced.
    for (const std::vector<std::string>& known :
         {std::vector<std::string>{"default-lib", "材料", "--spec", "土建"},
          {"default-lib", "材料", "--spec", ""},
          {"find-order", "材料", "--spec", ""}}) {
        const ToolResult result = Ask(folder_.path(), known);
        EXPECT_EQ(result.exitCode, 0) << testing::PrintToString(known);
        EXPECT_EQ(result.err, "") << testing::PrintToString(known);
    }
}

// Without --json a look-up says plainly what it did not find, and shows what
// it found without a "found" line.
TEST_F(FixtureCommands, TextSaysWhatWasNotFound) {
    struct TextCase {
        const char* label;
        std::vector<std::string> command;
        std::string text;
    };
    // The messages name just what was asked: the specialty if one was given, otherwise "without a
    // project", and "of equipment" in place of the type 其他 when --equipment is set. Plain text
    // does not escape, so the backslashes of the path appear singly here and doubled in the JSON
    // tests.
    const std::vector<TextCase> cases = {
        {"PathGet", {"path-get", "打开工程"}, "value: D:\\工程\\一\n"},
        {"PathGetMissing", {"path-get", "未存"}, "no path remembered under \"未存\"\n"},
        {"DefaultLibMissing",
         {"default-lib", "材料", "--spec", "装饰"},
         "no default library for resource type \"材料\" and specialty \"装饰\"\n"},
        {"DefaultLibWithoutProject",
         {"default-lib", "材料"},
         "no default library for resource type \"材料\" without a project\n"},
        {"ColumnsMissing",
         {"columns", "分部分项", "定额"},
         "no column configuration for type \"分部分项\" and keyword \"定额\"\n"},
        {"ConvertUnitMissing", {"convert-unit", "3吨"}, "no unit name to replace in \"3吨\"\n"},
        {"AmountUnitMissing",
         {"amount-unit", "吨"},
         "no standard name for amount-level unit \"吨\"\n"},
        {"ColToField", {"col-to-field", "编码"}, "name: Code\n"},
        {"ColToFieldMissing",
         {"col-to-field", "编码", "其他", "--equipment"},
         "no field name for column \"编码\" of equipment\n"},
        {"FieldToColMissing",
         {"field-to-col", "Price", "材料"},
         "no column name for field \"Price\" of type \"材料\"\n"},
    };
    // The arguments are put together here because Ask would add --json.
    for (const TextCase& c : cases) {
        std::vector<std::string> args = {"--config", folder_.path().string()};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const ToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
        EXPECT_EQ(result.out, c.text) << c.label;
    }
}

// The raw string of DefaultLib needs the delimiter json, because the library's name ends in a
// parenthesis followed by a quotation mark, which would close a plain raw string too early.
TEST(SampleCommands, AnswerFromTheSampleConfiguration) {
    ExpectAnswers(
        kSampleConfig,
        {{"ColToField", {"col-to-field", "编码"}, R"({"found":true,"name":"Code"})"},
         {"ColToFieldEquipment",
          {"col-to-field", "设备名称", "", "--equipment"},
          R"({"found":true,"name":"Name"})"},
         {"ColToFieldMergedGroup",
          {"col-to-field", "损耗率", "材料"},
          R"({"found":true,"name":"LossRate"})"},
         {"FieldToColSharedField",
          {"field-to-col", "Quantity"},
          R"({"found":true,"name":")" + FirstInEnumeration({u"工程量", u"数量"}) + R"("})"},
         {"PathGet",
          {"path-get", "打开工程"},
          R"({"found":true,"value":"D:\\造价文件\\2025\\某住宅楼工程"})"},
         {"DefaultLib",
          {"default-lib", "材料", "--spec", "土建"},
          R"json({"found":true,"lib":"建筑工程材料价格库(2024年第四季度)"})json"},
         {"ConvertUnit", {"convert-unit", "12平米"}, R"({"found":true,"text":"12m2"})"},
         {"AmountUnit", {"amount-unit", "10M3"}, R"({"found":true,"unit":"10m3"})"},
         {"Columns",
          {"columns", "人材机汇总", "机械"},
          R"({"found":true,"config":"编码,100;名称,180;单位,60;台班数量,90;台班单价,90;合价,100"})"}});
}

// Setting writes the file, so it runs on a copy of the sample configuration.
TEST(SampleCommands, PathSetOnACopy) {
    TempDir copy;
    // Copying into the existing folder puts the sample's contents directly in it, so it can serve
    // as --config just as the sample does.
    std::filesystem::copy(kSampleConfig, copy.path(), std::filesystem::copy_options::recursive);
    ExpectAnswers(copy.path(), {{"Set",
                                 {"path-set", "打开工程", "D:\\造价文件\\新工程"},
                                 R"({"value":"D:\\造价文件\\新工程"})"},
                                {"ReadInNextRun",
                                 {"path-get", "打开工程"},
                                 R"({"found":true,"value":"D:\\造价文件\\新工程"})"},
                                {"OtherEntryKept",
                                 {"path-get", "备份工程"},
                                 R"({"found":true,"value":"E:\\备份\\造价工程"})"}});
}

}  // namespace
}  // namespace kasys::test
