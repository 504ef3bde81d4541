// Saves that must not replace their target: what is at the target's place,
// read-only files, links that lead nowhere, a write that fails. Each keeps
// the old file whole, leaves nothing behind and says which file and why.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "LoomTestFiles.h"
#include "SaveTestFiles.h"
#include "loom/access/XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using kasys::test::AddItem;
using kasys::test::ReadBytes;
using kasys::test::ScratchFolder;
using kasys::test::TreeOf;
using kasys::test::Wide;
using loom::access::CXmlDocument;
using loom::access::CXmlSaveFailure;
using loom::access::CXmlSaveResult;
using loom::access::DOC_FORMAT_AUTO;

// Differs from anything the saves here produce, so a replaced file shows up in the tree
// comparison.
constexpr char kOld[] = "<原来 值=\"旧\"/>";

// Opening a pipe for writing normally waits for a reader. A save that opened its target before
// looking at its kind would hang here and not fail.
fs::path Fifo(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo " + path.string());
    return path;
}

// Takes away every write bit. The superuser could write such a file all the same, yet the cases
// using it have no exception for that user, so the refusal has to hold there too.
fs::path ReadOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return file;
}

// What a save is given, and the file its failure must name.
struct Target {
    // The path handed to SaveFile, which may be a link.
    fs::path given;
    // The file at the end of the links, since that is the one the user has to deal with. In a loop
    // there is no such file, and the given link is named.
    fs::path named;
};

struct RefusedTarget {
    const char* what;
    std::function<Target(const ScratchFolder&)> made;
    const char* cause;
};

void PrintTo(const RefusedTarget& target, std::ostream* out) {
    *out << target.what;
}

const RefusedTarget kRefused[] = {
    {"NamedPipe",
     [](const ScratchFolder& f) {
         const fs::path pipe = Fifo(f.path() / "配置.xml");
         return Target{pipe, pipe};
     },
     "not a regular file"},
    {"LinkToANamedPipe",
     [](const ScratchFolder& f) {
         const fs::path pipe = Fifo(f.path() / "管道");
         // A relative link is resolved from the folder that holds it, not from the working
         // directory, so the bare name is enough.
         fs::create_symlink("管道", f.path() / "配置.xml");
         return Target{f.path() / "配置.xml", pipe};
     },
     "not a regular file"},
    {"ReadOnlyFile",
     [](const ScratchFolder& f) {
         const fs::path file = ReadOnly(f.Write("配置.xml", kOld));
         return Target{file, file};
     },
     "no permission to write it: Permission denied"},
    {"LinkToAReadOnlyFile",
     [](const ScratchFolder& f) {
         const fs::path file = ReadOnly(f.Write("真实/配置.xml", kOld));
         fs::create_symlink("真实/配置.xml", f.path() / "链接.xml");
         return Target{f.path() / "链接.xml", file};
     },
     "no permission to write it: Permission denied"},
    {"LinkLoop",
     [](const ScratchFolder& f) {
         // This link names a file that does not exist yet, which create_symlink permits. The next
         // call closes the circle: 甲 leads to 乙 and 乙 back to 甲.
         fs::create_symlink("乙.xml", f.path() / "甲.xml");
         fs::create_symlink("甲.xml", f.path() / "乙.xml");
         return Target{f.path() / "甲.xml", f.path() / "甲.xml"};
     },
     "cannot follow its symbolic links: Too many levels of symbolic links"},
};

class SaveRefusedTest : public testing::TestWithParam<RefusedTarget> {};

TEST_P(SaveRefusedTest, WritesNothingAndSaysWhichFileAndWhy) {
    ScratchFolder folder;
    const Target target = GetParam().made(folder);
    // Taken after the layout is built, so pipes, links and read-only files all belong to the
    // expected state.
    const auto before = TreeOf(folder.path());
    CXmlDocument document;
    AddItem(document, u"新", u"值");

    EXPECT_EQ(document.SaveFile(Wide(target.given), DOC_FORMAT_AUTO), 0);
    EXPECT_EQ(TreeOf(folder.path()), before);
    const CXmlSaveResult& result = document.GetSaveResult();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, CXmlSaveFailure::kFile);
    // Compares spellings only, with "." and ".." removed. Resolving the paths on disk would fail
    // for the link loop.
    EXPECT_EQ(fs::path(result.path.ToUtf8()).lexically_normal(), target.named.lexically_normal());
    // The whole text must match here, not a part of it as in the content tests.
    EXPECT_EQ(result.description.ToUtf8(), GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveRefusedTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.what); });

// Files may grow to `bytes` at most while the object lives; going beyond
// fails with EFBIG, as a full disk fails with ENOSPC (SIGXFSZ, which the
// limit also raises, is ignored meanwhile).
class FileSizeLimit {
public:
    // The signal is set aside before the limit is lowered, because the default action of SIGXFSZ
    // ends the process.
    explicit FileSizeLimit(rlim_t bytes) : signal_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Lowers only the soft limit. An ordinary process may raise that again up to the hard one,
        // which is what lets the destructor restore it.
        const rlimit limit{bytes, previous_.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            throw std::runtime_error("setrlimit failed");
    }
    // Undone in reverse order: the limit goes back first, so SIGXFSZ is ignored for as long as the
    // low limit holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    sighandler_t signal_;
    rlimit previous_{};
};

TEST(SaveFailure, AWriteThatFailsKeepsTheOldFileAndRemovesTheTemporaryOne) {
    ScratchFolder folder;
    const fs::path path = folder.Write("配置.xml", kOld);
    const auto before = TreeOf(folder.path());
    CXmlDocument document;
    // 长 takes three bytes in UTF-8, so the values alone come to 200 * 100 * 3 = 60000 bytes, far
    // beyond the limit of 4096.
    for (int i = 0; i < 200; ++i)
        AddItem(document, u"路径", std::u16string(100, u'长').c_str());

    // Starts at a value that the checks take for neither success nor failure.
    int saved = -1;
    {
        // The limit holds for the whole process, so the block contains nothing but the save. The
        // checks, and whatever gtest writes, come after it is lifted.
        const FileSizeLimit limit(4096);
        saved = document.SaveFile(Wide(path), DOC_FORMAT_AUTO);
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(TreeOf(folder.path()), before);
    const CXmlSaveResult& result = document.GetSaveResult();
    EXPECT_EQ(result.failure, CXmlSaveFailure::kFile);
    // The target is named, although the write that failed was to the temporary file.
    EXPECT_EQ(result.path, Wide(path));
    EXPECT_EQ(result.description.ToUtf8(), "cannot write the temporary file: File too large");

    // Without the limit the same document is written.
    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1);
    // Shows that the document really needs more than the limit, so the failure above came from the
    // size.
    EXPECT_GT(ReadBytes(path).size(), 4096u);
    EXPECT_TRUE(document.GetSaveResult().ok);
    // A later success clears the cause that the earlier failure left.
    EXPECT_TRUE(document.GetSaveResult().description.IsEmpty());
}

}  // namespace
