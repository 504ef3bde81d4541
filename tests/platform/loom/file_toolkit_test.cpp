// File existence, creating the folders above a file, and system paths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LoomTestFiles.h"
#include "loom/commkit/FileToolkit.h"

namespace {

using kasys::test::ScratchFolder;
using kasys::test::Wide;
using loom::commkit::CFileToolkit;

// Folders count as existing too, so a true result does not mean that the path can be read as a
// file.
TEST(FileExist, IsTrueForFilesAndFoldersOnly) {
    ScratchFolder folder;
    const auto file = folder.Write("基本配置/单位下拉菜单配置.xml", "<a/>");
    EXPECT_TRUE(CFileToolkit::FileExist(Wide(file)));
    EXPECT_TRUE(CFileToolkit::FileExist(Wide(file.parent_path())));
    EXPECT_FALSE(CFileToolkit::FileExist(Wide(folder.path() / "没有.xml")));
    EXPECT_FALSE(CFileToolkit::FileExist(u""));
}

TEST(FileExist, AcceptsBackslashSeparators) {
    ScratchFolder folder;
    folder.Write("界面配置/标准配置/列配置/工程量.xml", "<a/>");
    // The path mixes the slashes of the scratch folder with backslashes, one of them doubled; a
    // run of slashes separates like a single one.
    EXPECT_TRUE(CFileToolkit::FileExist(Wide(folder.path()) +
                                        u"\\界面配置\\标准配置\\\\列配置\\工程量.xml"));
}

// The argument is the path of a file, not of a folder: its last part is left for the caller to
// create.
TEST(CreateDirectory, CreatesTheMissingFoldersAboveAFileAndNothingAtIt) {
    ScratchFolder folder;
    const auto file = folder.path() / "基本配置" / "单位" / "标准单位转换配置.xml";
    EXPECT_TRUE(CFileToolkit::CreateDirectoryW(Wide(file)));
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CreateDirectory, TakesBackslashesAndExistingFolders) {
    ScratchFolder folder;
    const CString file = Wide(folder.path()) + u"\\甲\\乙\\配置.xml";
    EXPECT_TRUE(CFileToolkit::CreateDirectoryW(file));
    // The second call finds every folder in place, which counts as success.
    EXPECT_TRUE(CFileToolkit::CreateDirectoryW(file));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "甲" / "乙"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "甲" / "乙" / "配置.xml"));
}

TEST(CreateDirectory, FailsWhereAFileStandsInTheWay) {
    ScratchFolder folder;
    const auto blocker = folder.Write("文件", "x");
    // The missing folder would have to lie below a regular file, so the call fails, and the file
    // must still be there afterwards.
    EXPECT_FALSE(CFileToolkit::CreateDirectoryW(Wide(blocker / "子" / "配置.xml")));
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

struct SystemPathCase {
    std::u16string path;
    std::string system;
};

TEST(ToSystemPath, TurnsBackslashesIntoSlashesAndUtf16IntoUtf8) {
    // Only the text is converted: a drive letter, a doubled separator and a trailing one stay. The
    // surrogate pair of U+20000 becomes one four-byte UTF-8 sequence, not two of three bytes.
    const SystemPathCase cases[] = {
        {u"C:\\配置\\基本配置\\", "C:/配置/基本配置/"},
        {u"/tmp/配置\\\\记忆路径配置.xml", "/tmp/配置//记忆路径配置.xml"},
        {u"相对/路径", "相对/路径"},
        {u"", ""},
        {u"\U00020000\\x", "\xF0\xA0\x80\x80/x"},
    };
    for (const auto& [path, system] : cases) {
        EXPECT_EQ(CFileToolkit::ToSystemPath(CString(path)), system);
    }
}

}  // namespace
