/*
 * Runs the kasysconfig program as a separate process and checks its exit code, standard output and
 * standard error. Tests that need known data use a fixture that writes a small configuration into
 * a temporary folder and passes it with --config; the others run on the default configuration or
 * fail before an answer is printed. The tables fix three outcomes: 0 for an answer, 2 for a wrong
 * command line, which also prints usage, and 3 for a run that fails on a file, a plugin or its
 * output, which does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Relative to the configuration root; the fixture writes to this place.
constexpr const char* kUnitFile = "基本配置/单位下拉菜单配置.xml";

// Each group serves a case below. "材料" appears twice so that merging can be seen, "空组" has no
// units, and the unit of "引号" decodes to a text with a double quote and a backslash, both of which
// JSON must escape.
constexpr const char* kUnits = R"(<?xml version="1.0" encoding="utf-8"?>
<单位下拉菜单配置>
  <Group Name="默认"><Unit Name="m"/><Unit Name="m2"/></Group>
  <Group Name="材料"><Unit Name="kg"/><Unit Name="t"/></Group>
  <Group Name="空组"/>
  <Group Name="材料"><Unit Name="块"/></Group>
  <Group Name="引号"><Unit Name="英寸&quot;\"/></Group>
</单位下拉菜单配置>
)";

// The order is part of the expectation: the summary must print its lines in this sequence, and the
// tests below read positions 2 and 6 directly. The spellings are compared with the program's
// output, so they must match it letter for letter.
const std::vector<std::string> kAccessors = {
    "GetRCJStructConfig",     "GetColToFieldConfig", "GetUnitConfig",       "GetRemeberPathConfig",
    "GetDefaultResLibConfig", "GetStandardUnitCfg",  "GetListColumnConfig", "GetFindOrderConfig",
    "GetStdRatHeadConfig",    "GetSortConfig",       "GetRelateConfig",     "GetAgainCollectCfg"};

// A newline at the end of the text adds no empty line: "a\nb\n" gives two lines, and an empty text
// gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// so a missing log shows up as a missing milestone in the test that uses this.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A configuration root that holds only the unit file.
class KasysconfigOnFixture : public testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so files that one test adds to the folder
    // are not seen by another.
    KasysconfigOnFixture() { folder_.Write(kUnitFile, kUnits); }

    // Puts --config in front of the arguments because they may contain "--", after which an option
    // would be read as a plain argument. A test that wants to place --config itself calls RunTool
    // instead.
    ToolResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--config", folder_.path().string()});
        return RunTool(args);
    }

    TempDir folder_;
};

// The output is compared whole, including the newline at its end.
struct AnswerCase {
    const char* label;
    std::vector<std::string> args;
    std::string out;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from the fixture.
class KasysconfigAnswers : public KasysconfigOnFixture,
                           public testing::WithParamInterface<AnswerCase> {};

TEST_P(KasysconfigAnswers, PrintsTheAnswerAndExitsZero) {
    const ToolResult result = Run(GetParam().args);
    // The error text is attached to the failure, since it usually tells why the program did not
    // answer.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_THAT(result.err, IsEmpty());
}

// A group that does not exist is still an answer with exit code 0. JSON tells it from an empty
// group by "found", as both have an empty "units" array; the text form uses two different
// sentences. For "材料" the units of both elements come out in file order: kg and t from the first,
// then 块 from the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, KasysconfigAnswers,
    testing::Values(
        AnswerCase{
            "DefaultGroupJson", {"--json", "units"}, "{\"found\":true,\"units\":[\"m\",\"m2\"]}\n"},
        AnswerCase{"MergedGroupJson",
                   {"--json", "units", "材料"},
                   "{\"found\":true,\"units\":[\"kg\",\"t\",\"块\"]}\n"},
        AnswerCase{
            "EmptyGroupJson", {"--json", "units", "空组"}, "{\"found\":true,\"units\":[]}\n"},
        AnswerCase{
            "MissingGroupJson", {"--json", "units", "设备"}, "{\"found\":false,\"units\":[]}\n"},
        AnswerCase{"EscapedJson",
                   {"--json", "units", "引号"},
                   "{\"found\":true,\"units\":[\"英寸\\\"\\\\\"]}\n"},
        AnswerCase{"GroupText", {"units", "材料"}, "kg\nt\n块\n"},
        AnswerCase{"MissingGroupText", {"units", "设备"}, "no unit group \"设备\"\n"},
        AnswerCase{"EmptyGroupText", {"units", "空组"}, "(no units)\n"},
        // "--" ends the options, so that a group that starts with "-" can be asked.
        AnswerCase{
            "DoubleDashEndsTheOptions", {"units", "--", "--json"}, "no unit group \"--json\"\n"},
        AnswerCase{"DoubleDashBeforeAnOptionLikeName",
                   {"path-get", "--", "-n"},
                   "no path remembered under \"-n\"\n"},
        AnswerCase{"EmptyValueAfterDoubleDashIsAnArgument",
                   {"units", "--", "--json="},
                   "no unit group \"--json=\"\n"},
        AnswerCase{"SingleDashIsAnArgument", {"units", "-"}, "no unit group \"-\"\n"},
        AnswerCase{"NegativeNumberIsAnArgument", {"units", "-5"}, "no unit group \"-5\"\n"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.label; });

TEST_F(KasysconfigOnFixture, SummaryNamesEveryAccessorInSlotOrder) {
    const ToolResult result = Run({"summary"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    // Must be an ASSERT: the loop indexes kAccessors by line number, and the checks after it read
    // fixed positions, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), kAccessors.size()) << result.out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_THAT(lines[i], StartsWith(kAccessors[i] + ": "));
    // Position 2 is GetUnitConfig in kAccessors, and its file is the one the fixture writes.
    EXPECT_EQ(lines[2], "GetUnitConfig: loaded");
    // The fixture has no list column file: that loader raises its error.
    EXPECT_THAT(lines[6], StartsWith("GetListColumnConfig: 找不到列配置文件"));
}

TEST_F(KasysconfigOnFixture, SummaryJsonHasOneObjectPerAccessor) {
    const ToolResult result = Run({"--json", "summary"});
    // One loader's error does not fail the command: the summary reports it as a status and still
    // exits with 0.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Stops after the comma because the status of this accessor is not what the test is about.
    EXPECT_THAT(result.out, StartsWith("{\"objects\":[{\"accessor\":\"GetRCJStructConfig\","));
    EXPECT_THAT(result.out, HasSubstr("{\"accessor\":\"GetUnitConfig\",\"status\":\"loaded\"}"));
    // The pattern leaves the message open at its end, so only its first words are fixed.
    EXPECT_THAT(result.out, HasSubstr("{\"accessor\":\"GetListColumnConfig\",\"status\":"
                                      "\"error\",\"message\":\"找不到列配置文件"));
    // The whole JSON answer has to fit on one line, however many objects it holds.
    EXPECT_EQ(Lines(result.out).size(), 1u);
}

TEST_F(KasysconfigOnFixture, PathOverridesChooseTheFolder) {
    // The default group here has a single unit, "别处", where the file at the usual place has m and
    // m2. The answer therefore shows which of the two files was read.
    folder_.Write("别处/单位下拉菜单配置.xml",
                  "<u><Group Name=\"默认\"><Unit Name=\"别处\"/></Group></u>");
    // The right side is a relative folder, and the file it leads to lies under the configuration
    // root.
    const auto paths = folder_.Write("paths.txt", "基本配置=别处/\n");
    const ToolResult result = Run({"--paths", paths.string(), "units"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "别处\n");
}

TEST_F(KasysconfigOnFixture, LogHoldsRegistrationExportAndUnloadInOrder) {
    const auto log = folder_.path() / "host.log";
    const ToolResult result = Run({"--log", log.string(), "units"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The program has ended by now, so the log also holds what was written while the plugin was
    // unloaded.
    const std::string text = ReadFile(log);
    // Each entry is the tail of a log line with its tab-separated fields. Other text may stand
    // before it on the same line, and other lines may come between two entries.
    const std::vector<std::string> milestones = {
        "ObjectCreation\t3\t[ObjectCreator#addFactory] Factory for key "
        "'quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator' added.",
        "Test\t3\t[KaSystemConfig_dll#DllMain] Called, dll process attach.",
        "Test\t3\t[KaSystemConfig_dll#createObject] Loading instance of class "
        "'quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator'.",
        "Test\t3\t[KaSystemConfig_dll#DllMain] Called, dll process detach."};
    std::size_t position = 0;
    for (const std::string& milestone : milestones) {
        // The search starts where the previous milestone ended, so a message that is present but
        // too early counts as missing. The added newline makes sure that the message ends there
        // and is not just the start of a longer one.
        const std::size_t found = text.find(milestone + "\n", position);
        ASSERT_NE(found, std::string::npos)
            << "after byte " << position << ": " << milestone << "\nlog:\n"
            << text;
        // Leaves the position on the newline after the match: a milestone of 80 bytes found at
        // byte 100 makes the next search begin at byte 180.
        position = found + milestone.size();
    }
}

TEST_F(KasysconfigOnFixture, LogToStandardErrorLeavesTheAnswerAlone) {
    const ToolResult result = Run({"--log", "-", "--json", "units"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The same text as without --log: no log line may mix into standard output, or the JSON could
    // not be parsed.
    EXPECT_EQ(result.out, "{\"found\":true,\"units\":[\"m\",\"m2\"]}\n");
    // The unload message is the last of the milestones in the test above, so finding it shows that
    // logging to standard error goes on until the plugin is released.
    EXPECT_THAT(result.err,
                HasSubstr("Test\t3\t[KaSystemConfig_dll#DllMain] Called, dll process detach."));
}

TEST(Kasysconfig, HelpListsTheCommandsAndExitsZero) {
    const ToolResult result = RunTool({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, StartsWith("usage: kasysconfig "));
    // The line break and two spaces in front tie the match to the start of an entry, so a mention
    // elsewhere in the help does not count. The space at the end requires something after the
    // synopsis, while find-order has to end its line there.
    EXPECT_THAT(result.out, HasSubstr("\n  units [GROUP] "));
    EXPECT_THAT(result.out, HasSubstr("\n  summary "));
    EXPECT_THAT(result.out, HasSubstr("\n  find-order TYPE [--project PROJECT] [--spec SPEC]\n"));
    EXPECT_THAT(result.out, HasSubstr("\n  --config DIR "));
    EXPECT_THAT(result.err, IsEmpty());
}

// Each command has a help of its own: its usage, its arguments and options,
// and none of the other commands.
TEST(Kasysconfig, EachCommandHasItsOwnHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string usage;
        std::string argument;  // a line of the help
    };
    // The help is asked for in three ways: --help after the command, -h after it with a program
    // option in front, and --help before the command. The third must give the help of catalog, not
    // that of the program.
    const std::vector<Case> cases = {
        {{"units", "--help"}, "usage: kasysconfig [OPTIONS] units [GROUP]\n", "\n  GROUP "},
        {{"--json", "find-order", "-h"},
         "usage: kasysconfig [OPTIONS] find-order TYPE [--project PROJECT] [--spec SPEC]\n",
         "\n  --spec SPEC "},
        {{"--help", "catalog"},
         "usage: kasysconfig [OPTIONS] catalog [--depth N]\n",
         "\n  --depth N "},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunTool(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.usage;
        EXPECT_THAT(result.out, StartsWith(c.usage));
        EXPECT_THAT(result.out, HasSubstr(c.argument)) << c.usage;
        EXPECT_THAT(result.out, Not(HasSubstr("labor-root"))) << c.usage;
        EXPECT_THAT(result.err, IsEmpty()) << c.usage;
    }
}

TEST(Kasysconfig, VersionIsTheProjects) {
    // The first element names its type because a range-for over a braced list deduces the element
    // type from it; the plain braces that follow give no type of their own.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"units", "--version"}}) {
        const ToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "kasysconfig 1.0.0.1\n");
        EXPECT_THAT(result.err, IsEmpty());
    }
}

// The options take "--opt value" and "--opt=value", before or after the
// command, and give the same answer in every form.
TEST_F(KasysconfigOnFixture, OptionsTakeEitherFormInEitherPlace) {
    const std::string config = folder_.path().string();
    // RunTool is called directly because Run would fix --config at the front, and its place is
    // what varies here. In the last form the group stands after "--" and must still be taken as
    // the argument of units.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--config", config, "--json", "units", "材料"},
          {"--config=" + config, "--json", "units", "材料"},
          {"units", "材料", "--json", "--config", config},
          {"units", "--config=" + config, "材料", "--json"},
          {"--json", "units", "--config", config, "--", "材料"}}) {
        const ToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "{\"found\":true,\"units\":[\"kg\",\"t\",\"块\"]}\n")
            << testing::PrintToString(args);
    }
}

// A full disk behind standard output: the answer is lost, and the program says so.
TEST(Kasysconfig, AnAnswerThatCannotBeWrittenFailsWithAMessage) {
    // Covers text, JSON and help, as each of them is an answer that can be lost. A short output
    // may wait in a buffer until it is flushed, so the failure can appear only at the very end of
    // the run.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"units"},
                                                 {"--json", "units"},
                                                 {"catalog"},
                                                 {"--json", "catalog"},
                                                 {"--help"}}) {
        // Every write to /dev/full fails with "No space left on device", which gives a full disk
        // without filling one.
        const ToolResult result = RunTool(args, "/dev/full");
        EXPECT_EQ(result.exitCode, 3) << args.back();
        EXPECT_EQ(result.err, "kasysconfig: cannot write the answer: No space left on device\n")
            << args.back();
    }
}

// A log target that takes no message (a full disk; standard error on one)
// fails the run instead of losing every message without a word.
TEST(Kasysconfig, ALogThatCannotBeWrittenFails) {
    const ToolResult file = RunTool({"--log", "/dev/full", "units"});
    EXPECT_EQ(file.exitCode, 3);
    // The command itself was valid, yet no answer may appear when its log could not be written.
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(file.err,
              "kasysconfig: cannot write the log to /dev/full: No space left on device\n");

    // Goes through a shell because standard error itself has to be the full device here. That
    // leaves no place for a message, so the exit code is all that can be checked. The quotes keep
    // paths with spaces in one piece.
    const std::string command = "'" + ToolPath() + "' --plugin '" + BuiltPluginPath() +
                                "' --log - units >/dev/null 2>/dev/full";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux, code 3 arrives as 768.
    // WEXITSTATUS means something only if the process exited normally, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 3) << command;
}

TEST(Kasysconfig, DefaultConfigurationIsTheSample) {
    // No --config is given. The group "人工" is not in the fixture's file, so this answer can come
    // only from the default configuration, and a change to these units there has to be repeated
    // here.
    const ToolResult result = RunTool({"--json", "units", "人工"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "{\"found\":true,\"units\":[\"工日\",\"工时\"]}\n");
}

struct UsageCase {
    const char* label;
    std::vector<std::string> args;
    // Without the "kasysconfig: " in front and the newline at the end, which the test adds.
    std::string message;
    std::string command;  // whose usage is shown; empty: the program's
};

const std::string kProgramUsage =
    "usage: kasysconfig [OPTIONS] COMMAND [ARGS...]\n"
    "Run \"kasysconfig --help\" for more.\n";

// The usage line of one command and where its help is.
std::string CommandUsage(const std::string& synopsis) {
    // Takes the first word as the command's name: "catalog [--depth N]" gives "catalog". A
    // synopsis without a space, such as "summary", is kept whole, because find then returns npos
    // and substr reads that as up to the end.
    const std::string name = synopsis.substr(0, synopsis.find(' '));
    return "usage: kasysconfig [OPTIONS] " + synopsis + "\nRun \"kasysconfig " + name +
           " --help\" for more.\n";
}

class KasysconfigUsageError : public testing::TestWithParam<UsageCase> {};

// The message names what is wrong, and only the usage of the command concerned
// follows it.
TEST_P(KasysconfigUsageError, ExitsTwoWithTheMessageAndTheCommandsUsage) {
    const ToolResult result = RunTool(GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.out, IsEmpty());
    // The case holds the full synopsis, not only the name, since the usage line repeats it. An
    // empty one means that the error is not tied to a command.
    const std::string usage =
        GetParam().command.empty() ? kProgramUsage : CommandUsage(GetParam().command);
    // Compares all of standard error, so a second message or the usage of another command would
    // fail the case too.
    EXPECT_EQ(result.err, "kasysconfig: " + GetParam().message + "\n" + usage);
}

// This path must not exist, while the README below must exist and be a regular file: the two cases
// test different reasons for refusing a root.
const std::string kNoFolder = KASYS_BINARY_DIR "/no-such-config";
const std::string kAFile = KASYS_SOURCE_DIR "/README.md";

// An empty value has two forms: "--depth=" has no value at all, while "--depth" followed by an
// empty argument has one that is not a number. After "--config=" and "--depth=" comes a text that
// would be a valid value, so taking it by mistake would not go unnoticed. In RepeatedOption both
// --json and --log are given twice, but only --log is reported. The byte cases cover a lone
// Latin-1 letter, an overlong slash (C0 AF) and an encoded surrogate, U+D800 (ED A0 80).
INSTANTIATE_TEST_SUITE_P(
    Cases, KasysconfigUsageError,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command given", ""},
        UsageCase{"OnlyOptions", {"--json"}, "no command given", ""},
        UsageCase{"UnknownCommand", {"unit"}, "unknown command unit", ""},
        UsageCase{"UnknownOption", {"--jsn", "units"}, "unknown option --jsn", "units [GROUP]"},
        UsageCase{"UnknownOptionOfTheCommand",
                  {"check", "--strict"},
                  "unknown option --strict",
                  "check [--format gcc|sarif]"},
        UsageCase{"UnknownEditor",
                  {"schemas", "--editor", "emacs"},
                  "--editor: emacs not in {vscode}",
                  "schemas [--editor vscode]"},
        UsageCase{"OptionWithoutValue", {"--config"}, "option --config needs a value", ""},
        UsageCase{"OptionWithoutValueAfterTheCommand",
                  {"catalog", "--depth"},
                  "option --depth needs a value",
                  "catalog [--depth N]"},
        // "--opt=" with nothing after it takes no value at all, never the
        // next argument.
        UsageCase{"EmptyValueAfterEquals",
                  {"--log=", "summary", "units"},
                  "option --log needs a value",
                  "units [GROUP]"},
        UsageCase{"EmptyConfigAfterEquals",
                  {"--config=", KASYS_SOURCE_DIR, "category-count"},
                  "option --config needs a value",
                  "category-count"},
        UsageCase{"EmptyFlagValueAfterEquals",
                  {"units", "--json="},
                  "option --json needs a value",
                  "units [GROUP]"},
        UsageCase{"EmptyValueOfTheCommandAfterEquals",
                  {"catalog", "--depth=", "1"},
                  "option --depth needs a value",
                  "catalog [--depth N]"},
        UsageCase{"EmptyValueAtTheEnd",
                  {"catalog", "--depth="},
                  "option --depth needs a value",
                  "catalog [--depth N]"},
        UsageCase{"EmptyDepth",
                  {"catalog", "--depth", ""},
                  "--depth: \"\" is not a number of levels (0 or more)",
                  "catalog [--depth N]"},
        UsageCase{"NegativeDepth",
                  {"catalog", "--depth", "-1"},
                  "--depth: \"-1\" is not a number of levels (0 or more)",
                  "catalog [--depth N]"},
        UsageCase{"NegativeDepthAfterEquals",
                  {"catalog", "--depth=-3"},
                  "--depth: \"-3\" is not a number of levels (0 or more)",
                  "catalog [--depth N]"},
        // An option where a required argument should be is named as such,
        // whether the command requires an argument or not.
        UsageCase{"OptionInPlaceOfARequiredArgument",
                  {"path-get", "-n"},
                  "unknown option -n",
                  "path-get NAME"},
        UsageCase{"OptionInPlaceOfTheSecondArgument",
                  {"related", "北京定额", "--to"},
                  "unknown option --to",
                  "related RESLIB DESLIB"},
        UsageCase{"OptionWhereNoArgumentIsRequired",
                  {"units", "-x"},
                  "unknown option -x",
                  "units [GROUP]"},
        // A text that is not UTF-8 would reach the configuration altered.
        UsageCase{"ArgumentThatIsNotUtf8",
                  {"path-set", "n", "/data/caf\xE9"},
                  "argument \"/data/caf\\xE9\" is not UTF-8",
                  ""},
        UsageCase{"OptionValueThatIsNotUtf8",
                  {"--config=/tmp/\xC0\xAF", "units"},
                  "argument \"--config=/tmp/\\xC0\\xAF\" is not UTF-8",
                  ""},
        UsageCase{"SurrogateInAnArgument",
                  {"units", "\xED\xA0\x80"},
                  "argument \"\\xED\\xA0\\x80\" is not UTF-8",
                  ""},
        UsageCase{"TooManyArguments",
                  {"units", "默认", "材料"},
                  "unexpected argument 材料",
                  "units [GROUP]"},
        UsageCase{"MissingArgument",
                  {"related", "北京定额"},
                  "DESLIB is required",
                  "related RESLIB DESLIB"},
        UsageCase{"RepeatedOption",
                  {"--json", "--log", "-", "units", "--json", "--log=-"},
                  "option --log is given 2 times; give it once",
                  "units [GROUP]"},
        UsageCase{"RepeatedOptionOfTheCommand",
                  {"catalog", "--depth", "1", "--depth=2"},
                  "option --depth is given 2 times; give it once",
                  "catalog [--depth N]"},
        UsageCase{"NotANumber",
                  {"catalog", "--depth", "two"},
                  "Could not convert: --depth = two",
                  "catalog [--depth N]"},
        // A configuration root that is not a folder would answer nothing.
        UsageCase{"ConfigThatDoesNotExist",
                  {"--config", kNoFolder, "units"},
                  "--config: \"" + kNoFolder + "\" is not an existing folder",
                  "units [GROUP]"},
        UsageCase{"EmptyConfig",
                  {"--config", "", "--json", "units"},
                  "--config: \"\" is not an existing folder",
                  "units [GROUP]"},
        UsageCase{"ConfigThatIsAFile",
                  {"units", "--config", kAFile},
                  "--config: \"" + kAFile + "\" is not an existing folder",
                  "units [GROUP]"},
        UsageCase{"ConfigThatIsADevice",
                  {"--config=/dev/null", "summary"},
                  "--config: \"/dev/null\" is not an existing folder",
                  "summary"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.label; });

struct FailureCase {
    const char* label;
    std::vector<std::string> args;
    // May stand anywhere in the message, so the wording around it is free to change.
    std::string named;  // what the message names
};

class KasysconfigFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(KasysconfigFailure, ExitsThreeNamingTheFile) {
    const ToolResult result = RunTool(GetParam().args);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_THAT(result.out, IsEmpty());
    EXPECT_THAT(result.err, StartsWith("kasysconfig: "));
    EXPECT_THAT(result.err, HasSubstr(GetParam().named));
    // The command line is well formed in these cases, so printing usage would point the user to
    // the wrong cause.
    EXPECT_THAT(result.err, Not(HasSubstr("usage:")));
}

const std::string kMissingPlugin = KASYS_BINARY_DIR "/lib/NoSuchPlugin.so";
// Has to be present in the build folder: if it were absent, the case would only repeat
// MissingPlugin.
const std::string kLibraryWithoutManifest = KASYS_BINARY_DIR "/lib/libMeridol.so";
// An existing XML file, so the run has to fail on the file's content and not on its absence.
const std::string kNotALibrary = KASYS_SOURCE_DIR "/examples/config/基本配置/单位下拉菜单配置.xml";
const std::string kMissingPaths = KASYS_BINARY_DIR "/no-such-paths.txt";

// In each case the path that is passed in is also the text the message must contain, so the user
// learns which of the files is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, KasysconfigFailure,
    testing::Values(
        FailureCase{"MissingPlugin", {"--plugin", kMissingPlugin, "units"}, kMissingPlugin},
        FailureCase{"LibraryWithoutManifest",
                    {"--plugin", kLibraryWithoutManifest, "units"},
                    kLibraryWithoutManifest},
        FailureCase{"NotALibrary", {"--plugin", kNotALibrary, "summary"}, kNotALibrary},
        FailureCase{"MissingPathsFile", {"--paths", kMissingPaths, "units"}, kMissingPaths}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

}  // namespace
}  // namespace kasys::test
