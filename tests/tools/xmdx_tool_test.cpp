#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;

struct XmdxRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class XmdxToolTest : public ::testing::Test {
protected:
    // Runs the built xmdx with `args` (each quoted) and collects its output.
    XmdxRun Xmdx(const std::string& args) { return XmdxIn(fs::current_path(), args); }

    // The same, run in the folder `folder`. A run that hangs is stopped after
    // a minute (exit status 124), so that the test fails instead of waiting.
    XmdxRun XmdxIn(const fs::path& folder, const std::string& args) {
        const fs::path out = output_.path() / "stdout";
        const fs::path err = output_.path() / "stderr";
        const std::string command = "cd " + Quoted(folder.string()) + " && timeout 60 " +
                                    Quoted(KASYS_BINARY_DIR "/bin/xmdx") + " " + args + " >" +
                                    Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    TempDir temp_;

private:
    TempDir output_;  // the tool's captured output, apart from the files a test looks at
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kSample = KASYS_SOURCE_DIR "/examples/config/材机分类/材机分类配置";

TEST_F(XmdxToolTest, DumpOfTheSampleCompilesBackToTheSameBytes) {
    const XmdxRun dump = Xmdx("dump " + Quoted(kSample + ".xmdx"));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("<分类 分类ID=\"0101\" 名称=\"钢筋\" 单位=\"t\">"), std::string::npos);
    const fs::path xml = temp_.Write("dumped.xml", dump.out);
    const fs::path compiled = temp_.path() / "again.xmdx";
    const XmdxRun compile =
        Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(compiled.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_EQ(ReadFile(compiled), ReadFile(kSample + ".xmdx"));
}

// Version 1 on request: the v1 fixture's bytes, and a dump equal to the
// version 2 file's.
TEST_F(XmdxToolTest, CompileWritesVersion1OnRequest) {
    const fs::path compiled = temp_.path() / "v1.xmdx";
    const XmdxRun compile = Xmdx("compile " + Quoted(kSample + ".xml") + " " +
                                 Quoted(compiled.string()) + " --format-version 1");
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_EQ(
        ReadFile(compiled),
        ReadFile(KASYS_SOURCE_DIR "/tests/classification/fixtures/sample-classification-v1.xmdx"));
    EXPECT_EQ(Xmdx("dump " + Quoted(compiled.string())).out,
              Xmdx("dump " + Quoted(kSample + ".xmdx")).out);
}

TEST_F(XmdxToolTest, NameOutsideCodePage936FailsNamingIt) {
    const fs::path xml = temp_.Write("bad.xml", "<材料><품목 名称=\"x\"/></材料>");
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " +
                             Quoted((temp_.path() / "bad.xmdx").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("품목"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(temp_.path() / "bad.xmdx"));
}

// Tens of thousands of attributes of one element convert in time proportional
// to them (a walk from the first attribute for each took seconds here).
TEST_F(XmdxToolTest, ElementOfManyAttributesRoundTrips) {
    std::string attributes;
    for (int i = 0; i < 40000; ++i)
        attributes += " a" + std::to_string(i) + "=\"" + std::to_string(i % 7) + "\"";
    const std::string xml = "<材料" + attributes + "/>\n";
    const fs::path source = temp_.Write("many.xml", xml);
    const fs::path compiled = temp_.path() / "many.xmdx";
    const XmdxRun compile =
        Xmdx("compile " + Quoted(source.string()) + " " + Quoted(compiled.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    const XmdxRun dump = Xmdx("dump " + Quoted(compiled.string()));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml);
}

TEST_F(XmdxToolTest, UnreadableInputFails) {
    const fs::path damaged = temp_.Write("damaged.xmdx", "XMDX\x01\x00\x00\x00\x10");
    const XmdxRun dump = Xmdx("dump " + Quoted(damaged.string()));
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.err.find("header is truncated"), std::string::npos) << dump.err;
    const fs::path xml = temp_.Write("broken.xml", "<a><b></a>");
    EXPECT_EQ(
        Xmdx("compile " + Quoted(xml.string()) + " " + Quoted((temp_.path() / "x.xmdx").string()))
            .exitCode,
        1);
    EXPECT_EQ(Xmdx("dump " + Quoted((temp_.path() / "absent.xmdx").string())).exitCode, 1);
}

// The output of `xmdx compile in.xml OUTPUT`, spelled in some way that names
// the input file itself.
struct SameFileCase {
    const char* what;
    const char* output;
};

void PrintTo(const SameFileCase& spelling, std::ostream* out) {
    *out << spelling.output;
}

class XmdxSameFileTest : public XmdxToolTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(XmdxSameFileTest, CompileRefusesToReplaceItsInput) {
    const std::string xml = "<材料><钢筋 单位=\"t\"/></材料>";
    temp_.Write("in.xml", xml);
    fs::create_directory(temp_.path() / "sub");
    fs::create_symlink("in.xml", temp_.path() / "link.xml");
    fs::create_hard_link(temp_.path() / "in.xml", temp_.path() / "hard.xml");
    const std::vector<std::string> before = FolderEntries(temp_.path());

    const XmdxRun run = XmdxIn(temp_.path(), "compile in.xml " + Quoted(GetParam().output));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(temp_.path() / "in.xml"), xml);
    EXPECT_EQ(FolderEntries(temp_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Spellings, XmdxSameFileTest,
                         ::testing::Values(SameFileCase{"SamePath", "in.xml"},
                                           SameFileCase{"DotSlash", "./in.xml"},
                                           SameFileCase{"ThroughAFolder", "sub/../in.xml"},
                                           SameFileCase{"Backslashes", "sub\\..\\in.xml"},
                                           SameFileCase{"SymbolicLink", "link.xml"},
                                           SameFileCase{"HardLink", "hard.xml"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(XmdxToolTest, CompileReplacesTheOutputWithoutTouchingOtherFiles) {
    const fs::path xml = temp_.Write("in.xml", "<材料/>");
    const fs::path output = temp_.Write("out.xmdx", "old");
    temp_.Write("out.xmdx.tmp", "a file of the user's");
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(output).substr(0, 4), "XMDX");
    EXPECT_EQ(ReadFile(temp_.path() / "out.xmdx.tmp"), "a file of the user's");
    EXPECT_EQ(FolderEntries(temp_.path()),
              (std::vector<std::string>{"in.xml", "out.xmdx", "out.xmdx.tmp"}));
}

TEST_F(XmdxToolTest, CompileIntoAMissingFolderFailsSayingWhy) {
    const fs::path xml = temp_.Write("in.xml", "<材料/>");
    const fs::path output = temp_.path() / "absent" / "out.xmdx";
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(output.string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

TEST_F(XmdxToolTest, EmptyDocumentRoundTrips) {
    const fs::path empty = temp_.Write("empty.xmdx", "");
    const XmdxRun dump = Xmdx("dump " + Quoted(empty.string()));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const fs::path xml = temp_.Write("empty.xml", dump.out);
    const fs::path again = temp_.Write("again.xmdx", "old content");
    const XmdxRun compile = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(again.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_TRUE(fs::exists(again));
    EXPECT_EQ(ReadFile(again), "");
}

// Texts without an element that are not empty documents: character data
// outside an element, or markup that is not well-formed.
TEST_F(XmdxToolTest, TextWithoutAnElementButWithCharactersIsRefused) {
    for (const std::string text :
         {"<?xml version=\"1.0\"?>\n文字", "&amp;", "<![CDATA[x]]>", "<"}) {
        const fs::path xml = temp_.Write("text.xml", text);
        const fs::path output = temp_.path() / "text.xmdx";
        const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
        EXPECT_EQ(run.exitCode, 1) << text;
        EXPECT_FALSE(fs::exists(output)) << text;
    }
}

// Inputs that are not regular files, each refused at once: open() must not
// wait for the writer of a named pipe.
TEST_F(XmdxToolTest, DumpRefusesWhatIsNotARegularFile) {
    const fs::path fifo = temp_.path() / "pipe.xmdx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, temp_.path() / "link.xmdx");
    fs::create_directory(temp_.path() / "folder.xmdx");
    for (const fs::path& input :
         {fifo, temp_.path() / "link.xmdx", temp_.path() / "folder.xmdx", fs::path("/dev/zero")}) {
        const XmdxRun run = Xmdx("dump " + Quoted(input.string()));
        EXPECT_EQ(run.exitCode, 1) << input;
        EXPECT_EQ(run.err, "xmdx: " + input.string() + ": not a regular file\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(XmdxToolTest, CompileRefusesAnInputThatIsNotARegularFile) {
    const fs::path fifo = temp_.path() / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path output = temp_.path() / "out.xmdx";
    const XmdxRun run = Xmdx("compile " + Quoted(fifo.string()) + " " + Quoted(output.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(output));
}

TEST(XmdxCommandLine, HelpSaysWhatTheToolDoesAndExitsZero) {
    const ToolResult result = RunProgram({XmdxPath(), "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, testing::StartsWith("usage: xmdx [OPTIONS] COMMAND [ARGS...]\n"));
    EXPECT_THAT(result.out, testing::HasSubstr("Converts between XML and XMDX"));
    EXPECT_THAT(result.out, testing::HasSubstr("\n  compile IN.xml OUT.xmdx "));
    EXPECT_THAT(result.out, testing::HasSubstr("\n  dump IN.xmdx "));
    EXPECT_EQ(result.err, "");

    const ToolResult command = RunProgram({XmdxPath(), "compile", "--help"});
    EXPECT_EQ(command.exitCode, 0);
    EXPECT_THAT(command.out,
                testing::StartsWith(
                    "usage: xmdx [OPTIONS] compile IN.xml OUT.xmdx [--format-version 1|2]\n"));
    EXPECT_THAT(command.out, testing::Not(testing::HasSubstr("dump")));
}

TEST(XmdxCommandLine, VersionIsTheProjects) {
    const ToolResult result = RunProgram({XmdxPath(), "--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "xmdx 1.0.0.1\n");
}

// The message names what is wrong, and only the usage of the command concerned
// follows it.
TEST(XmdxCommandLine, UsageErrorNamesTheArgumentAndShowsTheCommandsUsage) {
    const std::string program =
        "usage: xmdx [OPTIONS] COMMAND [ARGS...]\n"
        "Run \"xmdx --help\" for more.\n";
    const std::string compile =
        "usage: xmdx [OPTIONS] compile IN.xml OUT.xmdx [--format-version 1|2]\n"
        "Run \"xmdx compile --help\" for more.\n";
    const std::string dump =
        "usage: xmdx [OPTIONS] dump IN.xmdx\n"
        "Run \"xmdx dump --help\" for more.\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "xmdx: no command given\n" + program},
        {{"convert", "a", "b"}, "xmdx: unknown command convert\n" + program},
        {{"compile", "onlyone"}, "xmdx: OUT.xmdx is required\n" + compile},
        {{"compile", "a", "b", "--format-version", "3"},
         "xmdx: --format-version: 3 not in {1,2}\n" + compile},
        {{"dump", "a", "b"}, "xmdx: unexpected argument b\n" + dump},
        {{"dump", "--to", "a"}, "xmdx: unknown option --to\n" + dump},
    };
    for (const auto& [args, err] : cases) {
        std::vector<std::string> argv = {XmdxPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        const ToolResult result = RunProgram(argv);
        EXPECT_EQ(result.exitCode, 2) << err;
        EXPECT_EQ(result.err, err);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(XmdxToolTest, WrongUseIsAUsageError) {
    for (const std::string args : {"", "compile onlyone", "dump a b", "convert a b"}) {
        const XmdxRun run = Xmdx(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace kasys::test
