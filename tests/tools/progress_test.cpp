// Long work shows what it is doing on standard error, but only when that is a
// terminal, and never with --json: the programs are run with standard error
// on a pseudo-terminal, and on a pipe.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// Back to the start of the line and wipe it: what the progress ends with.
constexpr const char* kWipeLine = "\r\x1b[K";

const std::string kSample = KASYS_SOURCE_DIR "/examples/config";
const std::string kBroken = KASYS_SOURCE_DIR "/examples/broken-config";
const std::string kClassification = kSample + "/材机分类/材机分类配置.xmdx";

TEST(Progress, CheckShowsTheFileItReadsOnATerminalAndWipesTheLine) {
    const ToolResult onTerminal = RunToolOnTerminal({"--config", kBroken, "check"});
    const ToolResult onPipe = RunTool({"--config", kBroken, "check"});
    EXPECT_EQ(onTerminal.exitCode, 1);
    EXPECT_THAT(onTerminal.err, HasSubstr("kasysconfig: checking file 1: 材机分类配置.xmdx"));
    EXPECT_THAT(onTerminal.err, HasSubstr(": 单位下拉菜单配置.xml"));
    EXPECT_THAT(onTerminal.err, EndsWith(kWipeLine));
    // The answer is the same either way, and a pipe gets no progress.
    EXPECT_EQ(onTerminal.out, onPipe.out);
    EXPECT_THAT(onPipe.err, IsEmpty());
}

TEST(Progress, IsNeverShownWithJsonOrWithTheLogOnStandardError) {
    const ToolResult json = RunToolOnTerminal({"--config", kSample, "--json", "check"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_THAT(json.err, IsEmpty());
    const ToolResult logged = RunToolOnTerminal({"--config", kSample, "--log", "-", "check"});
    EXPECT_EQ(logged.exitCode, 0);
    EXPECT_THAT(logged.err, HasSubstr("DllMain"));
    EXPECT_THAT(logged.err, testing::Not(HasSubstr("checking")));
}

TEST(Progress, XmdxShowsItsStepsOnATerminalOnly) {
    TempDir folder;
    const fs::path xml = folder.path() / "dumped.xml";
    const ToolResult dump =
        RunProgram({XmdxPath(), "dump", kClassification}, ErrorOutput::kTerminal);
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_THAT(dump.err, HasSubstr("xmdx: reading " + kClassification));
    EXPECT_THAT(dump.err, EndsWith(kWipeLine));
    const ToolResult plainDump = RunProgram({XmdxPath(), "dump", kClassification});
    EXPECT_EQ(dump.out, plainDump.out);
    EXPECT_THAT(plainDump.err, IsEmpty());

    folder.Write("dumped.xml", dump.out);
    const std::string out = (folder.path() / "again.xmdx").string();
    const ToolResult compile =
        RunProgram({XmdxPath(), "compile", xml.string(), out}, ErrorOutput::kTerminal);
    EXPECT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_THAT(compile.err, HasSubstr("xmdx: reading " + xml.string()));
    EXPECT_THAT(compile.err, HasSubstr("xmdx: writing " + out));
    EXPECT_THAT(compile.err, EndsWith(kWipeLine));
    EXPECT_THAT(RunProgram({XmdxPath(), "compile", xml.string(), out}).err, IsEmpty());
}

// A failure's message comes on a line of its own, after the progress is wiped.
TEST(Progress, IsWipedBeforeAFailureIsReported) {
    TempDir folder;
    const fs::path xml = folder.Write("broken.xml", "<a><b></a>");
    const ToolResult result =
        RunProgram({XmdxPath(), "compile", xml.string(), (folder.path() / "out.xmdx").string()},
                   ErrorOutput::kTerminal);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr(std::string(kWipeLine) + "xmdx: " + xml.string() + ": "));
}

}  // namespace
}  // namespace kasys::test
