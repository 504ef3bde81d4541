// Opening files for reading: regular files only, and never waiting for a
// named pipe's writer.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "LoomTestFiles.h"
#include "loom/commkit/RegularFile.h"

namespace {

namespace fs = std::filesystem;
using kasys::test::ScratchFolder;
using kasys::test::Wide;
using loom::commkit::CRegularFile;

// Something at a path, made in a scratch folder; `made` returns the path.
struct PathCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* what;
    // Runs inside the test body, so each case builds its path in a folder of its own.
    std::function<fs::path(const ScratchFolder&)> made;
    const char* error;  // the start of the error, or null when the file opens
};

// GoogleTest finds this by argument-dependent look-up and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const PathCase& path, std::ostream* out) {
    *out << path.what;
}

// No process opens the pipe for writing, so a plain blocking open for reading would hang the test
// here.
fs::path Fifo(const ScratchFolder& folder) {
    const fs::path path = folder.path() / "管道";
    // Without the throw, a failed mkfifo would go on as a missing path and show up as a misleading
    // error text.
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    return path;
}

PathCase kCases[] = {
    {"RegularFile", [](const ScratchFolder& f) { return f.Write("配置.xml", "<a/>"); }, nullptr},
    {"EmptyFile", [](const ScratchFolder& f) { return f.Write("空.xml", ""); }, nullptr},
    {"LinkToAFile",
     [](const ScratchFolder& f) {
         fs::create_symlink(f.Write("配置.xml", "<a/>"), f.path() / "链接");
         return f.path() / "链接";
     },
     nullptr},
    {"NamedPipeWithoutWriter", Fifo, "not a regular file"},
    {"LinkToANamedPipe",
     [](const ScratchFolder& f) {
         fs::create_symlink(Fifo(f), f.path() / "链接");
         return f.path() / "链接";
     },
     "not a regular file"},
    {"Folder", [](const ScratchFolder& f) { return f.path(); }, "not a regular file"},
    {"Device", [](const ScratchFolder&) { return fs::path("/dev/null"); }, "not a regular file"},
    {"Missing", [](const ScratchFolder& f) { return f.path() / "没有.xml"; },
     "cannot open the file: No such file or directory"},
};

class RegularFileTest : public testing::TestWithParam<PathCase> {};

TEST_P(RegularFileTest, OpensRegularFilesAndRefusesEverythingElseAtOnce) {
    ScratchFolder folder;
    const fs::path path = GetParam().made(folder);
    const CRegularFile file(Wide(path));
    // A null `error` picks the half for paths that open; the other cases go on to the refusal
    // checks below.
    if (!GetParam().error) {
        ASSERT_TRUE(file.IsOpen()) << file.GetError().ToUtf8();
        EXPECT_TRUE(file.GetError().IsEmpty());
        // `fs::file_size` follows links, so for LinkToAFile both sides give the target's 4 bytes,
        // not the size of the link.
        EXPECT_EQ(file.GetStatus().st_size, static_cast<off_t>(fs::file_size(path)));
        char byte = 0;
        // Reading one byte shows the descriptor is readable and stands at the start: 1 for the
        // four bytes of `<a/>`, 0 for the empty file, which is at its end at once.
        EXPECT_EQ(::read(file.GetDescriptor(), &byte, 1), file.GetStatus().st_size > 0 ? 1 : 0);
        return;
    }
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetDescriptor(), -1);
    // `rfind` with position 0 tests for a prefix: it gives 0 on a match and npos otherwise,
    // whatever text follows.
    EXPECT_EQ(file.GetError().ToUtf8().rfind(GetParam().error, 0), 0u) << file.GetError().ToUtf8();
}

INSTANTIATE_TEST_SUITE_P(Paths, RegularFileTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(RegularFile, ClosesItsDescriptor) {
    ScratchFolder folder;
    const fs::path path = folder.Write("配置.xml", "<a/>");
    int descriptor = -1;
    {
        const CRegularFile file(Wide(path));
        // Copied out because the number is needed after the object has gone.
        descriptor = file.GetDescriptor();
        ASSERT_GE(descriptor, 0);
    }
    // `fcntl` fails on a closed descriptor. Nothing may be opened between the closing brace and
    // this call, or the number could be in use again.
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
}

// The whole file, past every buffer's worth, and nothing from a file that
// could not be opened.
TEST(RegularFile, ReadsAllThatIsLeft) {
    ScratchFolder folder;
    std::string content(200000, 'x');
    // Distinct first and last bytes make a lost start or end visible among the equal ones between.
    content[0] = '<';
    content.back() = '>';
    CRegularFile file(Wide(folder.Write("大.xml", content)));
    // The text already in the string must survive: ReadAll appends.
    std::string bytes = "kept ";
    ASSERT_TRUE(file.ReadAll(bytes)) << file.GetError().ToUtf8();
    EXPECT_EQ(bytes, "kept " + content);

    CRegularFile missing(Wide(folder.path() / "没有.xml"));
    std::string none;
    EXPECT_FALSE(missing.ReadAll(none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(missing.GetError().ToUtf8().rfind("cannot open the file", 0), 0u);
}

}  // namespace
