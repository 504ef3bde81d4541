// The overrides file of --paths: what cannot be read or applied stops every
// command with a message that names the file and the line, and shows nothing
// of the file raw.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;

// Whether `text` is valid UTF-8 without control characters other than "\n".
bool IsPrintableUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead < 0x20 && lead != '\n') || lead == 0x7F || (lead >= 0x80 && lead < 0xC2) ||
            lead > 0xF4 || at + length > text.size())
            return false;
        if (lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0)
            return false;  // a control character beyond ASCII
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}

struct LineCase {
    const char* label;
    std::string content;
    std::string message;  // after "<file>: "
};

const std::vector<LineCase> kLineCases = {
    {"UnknownKey", "# 本机\n基本配置=别处/\n基本配制=别处/\n",
     "line 3: unknown key \"基本配制\" (the keys: "},
    {"LineWithoutEquals", "基本配置 别处/\n",
     "line 1: expected key=path, found \"基本配置 别处/\""},
    {"EmptyKey", "=别处/\n", "line 1: empty key in \"=别处/\""},
    // Bytes that are not UTF-8 are replaced, and control characters escaped.
    {"JunkBytes", "基本配置\x1b[2J\xff\xfe 别处\n",
     "line 1: expected key=path, found \"基本配置\\x1B[2J"},
    {"JunkInAnUnknownKey", "\x07键\x9b=别处/\n", "line 1: unknown key \"\\x07键\xef\xbf\xbd\""},
    {"ControlBeyondAscii", "基本配置\xc2\x9b别处\n",
     "line 1: expected key=path, found \"基本配置\\u009B别处\""},
    // The file system would take the path as cut at the NUL.
    {"NulInAPath", std::string("# 本机\n基本配置=/data/别\0处/\n", 37),
     "line 2: the path holds a NUL character: \"基本配置=/data/别\\x00处/\""},
    // Lone CRs end lines as LFs do.
    {"CarriageReturnLineEnds", "# 本机\r基本配置=别处/\r基本配制=别处/\r",
     "line 3: unknown key \"基本配制\" (the keys: "},
    {"UnknownKeyAfterCrLf", "# 本机\r\n\r\n基本配制=别处/\r\n", "line 3: unknown key \"基本配制\""},
    // What an editor writes as "Unicode" is named as such.
    {"Utf16LittleEndianWithMark", std::string("\xFF\xFE=\0a\0", 6),
     "the file is UTF-16 LE; key=path lines are read as UTF-8"},
    {"Utf16BigEndianWithMark", std::string("\xFE\xFF\0=\0a", 6),
     "the file is UTF-16 BE; key=path lines are read as UTF-8"},
    {"Utf16LittleEndianWithoutMark", std::string("a\0=\0", 4),
     "the file is UTF-16 LE; key=path lines are read as UTF-8"},
};

class PathsFileLine : public testing::TestWithParam<LineCase> {};

TEST_P(PathsFileLine, StopsEveryCommandNamingTheFileAndLine) {
    TempDir folder;
    const fs::path paths = folder.Write("paths.txt", GetParam().content);
    for (const char* command : {"units", "check"}) {
        const ToolResult result = RunTool(
            {"--config", KASYS_SOURCE_DIR "/examples/config", "--paths", paths.string(), command});
        EXPECT_EQ(result.exitCode, 3) << command;
        EXPECT_THAT(result.out, IsEmpty()) << command;
        EXPECT_THAT(result.err, testing::StartsWith("kasysconfig: " + paths.string() + ": " +
                                                    GetParam().message))
            << command;
        EXPECT_TRUE(IsPrintableUtf8(result.err)) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathsFileLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A file that cannot be read says so, with the reason, at once (a named pipe
// is not waited for).
TEST(PathsFile, ThatCannotBeReadNamesItselfAndTheReason) {
    TempDir folder;
    const fs::path fifo = folder.path() / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {folder.path(), "cannot read: it is a folder"},
        {fifo, "cannot read: not a regular file"},
        {folder.path() / "absent.txt", "cannot open: No such file or directory"},
    };
    for (const auto& [file, reason] : cases) {
        const ToolResult result = RunTool({"--paths", file.string(), "units"});
        EXPECT_EQ(result.exitCode, 3) << file;
        EXPECT_EQ(result.err, "kasysconfig: " + file.string() + ": " + reason + "\n");
    }
}

// A file with CR line ends is read line by line: the check places its
// warning on the line of the folder text, which holds no CR.
TEST(PathsFile, CarriageReturnLineEndsAreLineEnds) {
    TempDir folder;
    fs::create_directory(folder.path() / "别处");
    const fs::path paths =
        folder.Write("paths.txt", "# 本机\r基本配置 = " + (folder.path() / "别处").string() + "\r");
    const ToolResult result = RunTool(
        {"--config", KASYS_SOURCE_DIR "/examples/config", "--paths", paths.string(), "check"});
    EXPECT_THAT(result.out, testing::StartsWith(paths.string() + ":2:1: warning: the folder \"" +
                                                (folder.path() / "别处").string() +
                                                "\" of 基本配置 does not end in a separator"));
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
}

TEST(PathsFile, KnownKeysAreApplied) {
    TempDir folder;
    folder.Write("别处/单位下拉菜单配置.xml",
                 "<u><Group Name=\"默认\"><Unit Name=\"别处\"/></Group></u>");
    const fs::path paths = folder.Write("paths.txt", "\xEF\xBB\xBF# 本机\r\n基本配置 = 别处/\r\n");
    const ToolResult result = RunTool({"--paths", paths.string(), "units"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "别处\n");
    EXPECT_THAT(result.err, IsEmpty());
}

}  // namespace
}  // namespace kasys::test
