// Saving through symbolic links: the file that a link finally names is
// replaced, through a temporary file beside it, and every link stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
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
using loom::access::DOC_FORMAT_AUTO;

constexpr char kOld[] = "<原来 值=\"旧\"/>";

// A layout of links in a scratch folder: the path to save to, and the file
// (relative to the folder) that it finally names.
struct LinkLayout {
    const char* what;
    std::function<fs::path(const ScratchFolder&)> made;
    const char* target;
    const char* mode;  // the target's permission bits afterwards, in octal
};

void PrintTo(const LinkLayout& layout, std::ostream* out) {
    *out << layout.what;
}

fs::path LinkAt(const ScratchFolder& folder, const char* link, const fs::path& to) {
    fs::create_directories((folder.path() / link).parent_path());
    fs::create_symlink(to, folder.path() / link);
    return folder.path() / link;
}

fs::path KeptFile(const ScratchFolder& folder, const char* name) {
    const fs::path file = folder.Write(name, kOld);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    return file;
}

const LinkLayout kLayouts[] = {
    {"LinkBesideItsTarget",
     [](const ScratchFolder& f) {
         KeptFile(f, "真实.xml");
         return LinkAt(f, "配置.xml", "真实.xml");
     },
     "真实.xml", "640"},
    {"LinkIntoAnotherFolder",
     [](const ScratchFolder& f) {
         KeptFile(f, "乙/配置.xml");
         return LinkAt(f, "甲/配置.xml", "../乙/配置.xml");
     },
     "乙/配置.xml", "640"},
    {"AbsoluteLink",
     [](const ScratchFolder& f) { return LinkAt(f, "配置.xml", KeptFile(f, "乙/真实.xml")); },
     "乙/真实.xml", "640"},
    {"ChainOfLinks",
     [](const ScratchFolder& f) {
         KeptFile(f, "乙/真实.xml");
         LinkAt(f, "中间.xml", "乙/真实.xml");
         return LinkAt(f, "甲/配置.xml", "../中间.xml");
     },
     "乙/真实.xml", "640"},
    {"LinkToAFileNotYetThere",
     [](const ScratchFolder& f) { return LinkAt(f, "配置.xml", "新.xml"); }, "新.xml", "644"},
};

class SaveThroughLinkTest : public testing::TestWithParam<LinkLayout> {};

TEST_P(SaveThroughLinkTest, ReplacesTheFinalTargetAndKeepsTheLinks) {
    ScratchFolder folder;
    const fs::path path = GetParam().made(folder);
    auto expected = TreeOf(folder.path());
    CXmlDocument document;
    AddItem(document, u"新", u"值");

    ASSERT_EQ(document.SaveFile(Wide(path), DOC_FORMAT_AUTO), 1)
        << document.GetSaveResult().description.ToUtf8();
    const fs::path target = folder.path() / fs::u8path(GetParam().target);
    const std::string written = ReadBytes(target);
    EXPECT_NE(written.find("<Item Name=\"新\" Value=\"值\""), std::string::npos) << written;
    // Only the target changed: no link was replaced and no temporary file is left.
    expected[GetParam().target] = std::string("file ") + GetParam().mode + " " + written;
    EXPECT_EQ(TreeOf(folder.path()), expected);
    EXPECT_EQ(fs::path(document.GetSaveResult().path.ToUtf8()).lexically_normal(),
              target.lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveThroughLinkTest, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
