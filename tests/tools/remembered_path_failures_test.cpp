// path-set where the remembered paths cannot be written: the plug-in logs the
// failure through its own logger, the file keeps its old content, and the
// program fails with the message.

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Relative to a configuration root. Later tests append suffixes such as ".bak" or ".tmpAb12Cd" to
// it to name files beside the table.
constexpr const char* kPathFile = "基本配置/记忆路径配置.xml";

// Reads in binary mode, so comparisons are byte for byte. A file that cannot be opened gives an
// empty string rather than an error, so a missing file shows up as a mismatch with the expected
// content.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One way to make the save fail: `arrange` spoils a fresh copy of the sample configuration, then
// path-set is run with `value`.
struct FailureCase {
    const char* label;
    std::function<void(const fs::path& root)> arrange;
    const char* value;
    const char* reason;  // the end of the logged message
};

// The two permission cases differ on purpose. Mode 0555 on the folder prevents creating a new file
// in it. Mode 0444 on the file leaves the folder writable, where a rename could still replace the
// file, so the refusal has to come from the file's own mode.
const std::vector<FailureCase> kFailureCases = {
    {"ReadOnlyFolder", [](const fs::path& root) { chmod((root / "基本配置").c_str(), 0555); },
     "D:\\新", "cannot create a temporary file beside it: Permission denied"},
    {"ReadOnlyFile", [](const fs::path& root) { chmod((root / kPathFile).c_str(), 0444); },
     "D:\\新", "no permission to write it: Permission denied"},
    {"ControlCharacter", [](const fs::path&) {}, "\x01控制",
     "the value holds U+0001, which XML 1.0 does not allow: nothing is remembered"},
    {"FolderAtItsPlace",
     [](const fs::path& root) {
         // The sample's file has to go first, as a folder cannot be created under a name that a
         // regular file holds.
         fs::remove(root / kPathFile);
         fs::create_directory(root / kPathFile);
     },
     "D:\\新", "not a regular file"},
    {"NamedPipeAtItsPlace",
     [](const fs::path& root) {
         // mkfifo fails on a name that exists, so the regular file is removed before it.
         fs::remove(root / kPathFile);
         mkfifo((root / kPathFile).c_str(), 0644);
     },
     "D:\\新", "not a regular file"},
};

class RememberedPathFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(RememberedPathFailure, ExitsThreeWithTheLoggedMessageAndKeepsTheFile) {
    TempDir folder;
    const fs::path root = folder.path() / "config";
    fs::copy(KASYS_SOURCE_DIR "/examples/config", root, fs::copy_options::recursive);
    GetParam().arrange(root);
    // Determined after `arrange`, because two cases put something else at the path. Reading the
    // named pipe here would block, as nothing writes to it.
    const bool regular = fs::is_regular_file(root / kPathFile);
    const std::string before = regular ? Bytes(root / kPathFile) : std::string();

    // With "--log -" the log goes to standard error too, so `result.err` holds both the logged
    // line and the program's own message.
    const ToolResult result = RunTool(
        {"--config", root.string(), "--log", "-", "path-set", "打开工程", GetParam().value});
    // Entries of a folder with mode 0555 cannot be deleted by its owner, so write permission is
    // given back before the temporary folder is cleaned up.
    fs::permissions(root / "基本配置", fs::perms::owner_all);

    EXPECT_EQ(result.exitCode, 3);
    const std::string message = "[CRemeberPathConfig#SetRememberedPath] " +
                                (root / kPathFile).string() + ": " + GetParam().reason;
    // The closing newline pins `reason` as the end of the line; without it a longer message would
    // match as well.
    EXPECT_THAT(result.err, HasSubstr("KaSystemConfig\t5\t" + message + "\n"));
    EXPECT_THAT(result.err, HasSubstr("kasysconfig: " + message + "\n"));
    EXPECT_EQ(result.out, "");
    if (regular) {
        EXPECT_EQ(Bytes(root / kPathFile), before);
    }
}

// The label becomes part of the test's name, so each must be unique and hold only characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, RememberedPathFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The overrides file points 基本配置 at a folder that is never created, so the save already fails at
// its temporary file.
TEST(RememberedPathSave, AMissingFolderOfTheTableFails) {
    TempDir folder;
    folder.Write("paths.txt", "基本配置=" + (folder.path() / "不在/").string() + "\n");
    const ToolResult result =
        RunTool({"--config", folder.path().string(), "--paths",
                 (folder.path() / "paths.txt").string(), "path-set", "甲", "乙"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_THAT(result.err, HasSubstr("cannot create a temporary file beside it: No such file or "
                                      "directory"));
}

// The shared file that a link leads to gets the change; the link stays a link.
TEST(RememberedPathSave, APathSetThroughALinkWritesItsTarget) {
    TempDir folder;
    const fs::path root = folder.path() / "config";
    fs::copy(KASYS_SOURCE_DIR "/examples/config", root, fs::copy_options::recursive);
    const fs::path shared = folder.path() / "共享.xml";
    // Moving the file away keeps its content for the link's target and frees the name, which
    // create_symlink needs.
    fs::rename(root / kPathFile, shared);
    fs::create_symlink(shared, root / kPathFile);

    const ToolResult result =
        RunTool({"--config", root.string(), "path-set", "打开工程", "E:\\共享"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // is_symlink looks at the link itself. A save that renamed its new file onto the link would
    // leave a regular file here and `shared` unchanged.
    EXPECT_TRUE(fs::is_symlink(root / kPathFile));
    EXPECT_THAT(Bytes(shared), HasSubstr("Value=\"E:\\共享\""));
}

// A broken file is kept beside it before the write replaces it, under a name
// that no earlier backup has; one that a backup holds already is not kept
// again.
TEST(RememberedPathSave, AnUnreadableFileIsKeptWithoutReplacingAnEarlierBackup) {
    TempDir folder;
    const fs::path root = folder.path() / "config";
    fs::copy(KASYS_SOURCE_DIR "/examples/config", root, fs::copy_options::recursive);
    const fs::path file = root / kPathFile;
    const auto backup = [&](const std::string& suffix) {
        return fs::path(file.string() + ".bak" + suffix);
    };
    const std::string earlier = "<root><Item Name=\"早\" Value=\"D:\\早\"/></root>\n";
    folder.Write("config/" + std::string(kPathFile) + ".bak", earlier);
    // The third content repeats the first. With ".bak" taken by `earlier`, the first run keeps its
    // file as ".bak.1" and the second as ".bak.2"; the third finds its bytes in ".bak.1" and adds
    // no ".bak.3".
    const std::vector<std::string> broken = {"<root><Item Name=\"一\"", "二=D:\\二\n",
                                             "<root><Item Name=\"一\""};

    for (const std::string& content : broken) {
        // Each run leaves a readable table behind, so the broken content has to be written anew
        // every time.
        folder.Write("config/" + std::string(kPathFile), content);
        const ToolResult result = RunTool({"--config", root.string(), "path-set", "新", "D:\\新"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_THAT(Bytes(file), HasSubstr("Name=\"新\""));
    }
    EXPECT_EQ(Bytes(backup("")), earlier);
    EXPECT_EQ(Bytes(backup(".1")), broken[0]);
    EXPECT_EQ(Bytes(backup(".2")), broken[1]);
    EXPECT_FALSE(fs::exists(backup(".3")));
}

// A save killed between creating its temporary file and the rename leaves the
// file behind; the next save, under the folder lock, removes such files of
// the remembered-path file and nothing else.
TEST(RememberedPathSave, RemovesTheTemporaryFilesOfInterruptedSaves) {
    TempDir folder;
    const fs::path root = folder.path() / "config";
    fs::copy(KASYS_SOURCE_DIR "/examples/config", root, fs::copy_options::recursive);
    const std::string file = std::string("config/") + kPathFile;
    // These names end in ".tmp" and exactly six letters or digits.
    const std::vector<std::string> stale = {".tmpAb12Cd", ".tmp000000", ".tmpzzZZ99"};
    // Near misses, which must survive: five or seven characters, a hyphen, a further suffix,
    // another ending, and capitals in ".TMP".
    const std::vector<std::string> others = {
        ".tmpAb12C", ".tmpAb12Cde", ".tmp-b12Cd", ".tmpAb12Cd.bak", ".bak", ".TMPAb12Cd",
    };
    for (const std::string& suffix : stale)
        folder.Write(file + suffix, "<root><Item Name=\"半\"");
    for (const std::string& suffix : others)
        folder.Write(file + suffix, "kept");
    // The suffix fits, but the file belongs to another table.
    folder.Write("config/基本配置/单位下拉菜单配置.xml.tmpAb12Cd", "kept");
    // "Folder" has six letters, so the name fits the pattern and only its being a folder sets it
    // apart.
    fs::create_directory(root / (std::string(kPathFile) + ".tmpFolder"));

    const ToolResult result = RunTool({"--config", root.string(), "path-set", "甲", "乙"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const std::string& suffix : stale)
        EXPECT_FALSE(fs::exists(folder.path() / (file + suffix))) << suffix;
    for (const std::string& suffix : others)
        EXPECT_EQ(Bytes(folder.path() / (file + suffix)), "kept") << suffix;
    EXPECT_EQ(Bytes(root / "基本配置/单位下拉菜单配置.xml.tmpAb12Cd"), "kept");
    EXPECT_TRUE(fs::is_directory(root / (std::string(kPathFile) + ".tmpFolder")));
    EXPECT_THAT(Bytes(root / kPathFile), HasSubstr("Name=\"甲\" Value=\"乙\""));
}

// Replacing the file keeps who owns it (which only the superuser may give).
TEST(RememberedPathSave, APathSetKeepsTheOwnerAndGroupOfTheFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file another owner";
    TempDir folder;
    const fs::path root = folder.path() / "config";
    fs::copy(KASYS_SOURCE_DIR "/examples/config", root, fs::copy_options::recursive);
    // Numeric ids need no matching account. They differ from the superuser's own, so a replacement
    // file that merely took its creator's ids would be noticed.
    ASSERT_EQ(::chown((root / kPathFile).c_str(), 4321, 8765), 0);

    const ToolResult result = RunTool({"--config", root.string(), "path-set", "甲", "乙"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    struct stat status {};
    ASSERT_EQ(::stat((root / kPathFile).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
    EXPECT_THAT(Bytes(root / kPathFile), HasSubstr("Name=\"甲\" Value=\"乙\""));
}

// One loaded entry that XML 1.0 cannot hold (a lone surrogate from a
// character reference, a control character) once made every later save fail.
TEST(RememberedPathSave, ALoadedCharacterThatXmlCannotHoldIsWrittenAsAReplacement) {
    TempDir folder;
    const fs::path root = folder.path() / "config";
    fs::copy(KASYS_SOURCE_DIR "/examples/config", root, fs::copy_options::recursive);
    // &#xD800; and &#xDC00; are surrogates without a partner and &#1; is a control character. The
    // second item holds a proper pair: 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which must come
    // through as one character.
    folder.Write("config/" + std::string(kPathFile),
                 "<root>\n"
                 "  <Item Name=\"坏&#xD800;\" Value=\"D:\\&#1;旧&#xDC00;\"/>\n"
                 "  <Item Name=\"对\" Value=\"&#xD83D;&#xDE00;\"/>\n"
                 "</root>\n");

    const ToolResult set = RunTool({"--config", root.string(), "path-set", "新", "D:\\新"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    const std::string written = Bytes(root / kPathFile);
    // Each bad character turns into one U+FFFD in its place, and the text around it stays.
    EXPECT_THAT(written, HasSubstr("Name=\"坏\uFFFD\" Value=\"D:\\\uFFFD旧\uFFFD\""));
    EXPECT_THAT(written, HasSubstr("Name=\"对\" Value=\"😀\""));
    EXPECT_THAT(written, HasSubstr("Name=\"新\" Value=\"D:\\新\""));
    // A new process finds the entry under its replaced name, so the name as written is now the
    // key.
    EXPECT_EQ(RunTool({"--config", root.string(), "path-get", "坏\uFFFD"}).out,
              "value: D:\\\uFFFD旧\uFFFD\n");
    EXPECT_EQ(RunTool({"--config", root.string(), "check"}).out, "");
}

}  // namespace
}  // namespace kasys::test
