/*
 * Checks how the classification configuration is loaded from a folder that a host supplies, mostly
 * by what happens when the file is absent, damaged, of an odd kind or changed later. A test lays
 * out a temporary folder, starts a host fixture on it, and then calls Load and looks at GetStruct.
 * The record is null before a load and stays null after one that fails, so a caller has to test it
 * before use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <loom/Exception.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "classification/CRCJStructConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/HostFixture.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kasys::loading::kClassificationKey;

const fs::path kFileName = fs::path("材机分类配置.xmdx");
const fs::path kFolder = fs::path("材机分类");

std::string SampleBytes() {
    std::ifstream in(fs::path(KASYS_SOURCE_DIR "/examples/config/材机分类/材机分类配置.xmdx"),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the entries of /proc/self/fd, which exists on Linux. The listing's own descriptor is
// included each time, so two counts can still be compared.
std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

class StructConfigTest : public ::testing::Test {
protected:
    void WriteClassification(const std::string& bytes) {
        temp_.Write((kFolder / kFileName).string(), bytes);
    }

    kasys::test::TempDir temp_;
};

TEST_F(StructConfigTest, LoadsCatalogAndCategoryFromTheFolderOfTheKey) {
    WriteClassification(SampleBytes());
    kasys::test::HostFixture host(temp_.path());
    CRCJStructConfig config(kasys::test::HostedContext());
    // Constructing the object loads nothing. The record appears with Load.
    EXPECT_EQ(config.GetStruct(), nullptr);
    config.Load();
    RCJStruct* record = config.GetStruct();
    ASSERT_NE(record, nullptr);
    IRcjCatalogItemCfg* item = nullptr;
    ASSERT_TRUE(record->pCatalog->FindItemByClassifyID(&item, u"990201"));
    EXPECT_EQ(item->GetName(), u"汽车式起重机 25t");
    IRCJCategoryItemCfg* entry = nullptr;
    ASSERT_TRUE(record->pCategory->FindByCode(u"99020101", &entry));
    EXPECT_EQ(entry->GetClassifyID(), u"990201");
}

// The loaded classification answers from its own copy of the file: a file
// truncated or rewritten by another process while it is loaded changes
// nothing it answers.
TEST_F(StructConfigTest, AFileChangedWhileLoadedChangesNoAnswer) {
    WriteClassification(SampleBytes());
    kasys::test::HostFixture host(temp_.path());
    CRCJStructConfig config(kasys::test::HostedContext());
    config.Load();
    RCJStruct* record = config.GetStruct();
    ASSERT_NE(record, nullptr);
    const fs::path file = temp_.path() / kFolder / kFileName;
    // The first pass leaves the file empty, and the second fills it with 4096 bytes of 0xFF, which
    // would be read as garbage if an answer still came from the file.
    for (const std::string& rewritten : {std::string(), std::string(4096, '\xFF')}) {
        // Cuts the existing file in place, which a memory mapping of it would notice, unlike a
        // replacement under the same name.
        fs::resize_file(file, 0);
        WriteClassification(rewritten);
        IRcjCatalogItemCfg* item = nullptr;
        ASSERT_TRUE(record->pCatalog->FindItemByClassifyID(&item, u"990201"));
        EXPECT_EQ(item->GetName(), u"汽车式起重机 25t");
        EXPECT_EQ(item->GetSummaryName(), item->GetName());
        IRCJCategoryItemCfg* entry = nullptr;
        ASSERT_TRUE(record->pCategory->FindByCode(u"99020101", &entry));
        EXPECT_EQ(entry->GetClassifyID(), u"990201");
    }
}

TEST_F(StructConfigTest, MissingFileInAnExistingFolderIsCreatedEmpty) {
    // Only the folder is made. It has to exist, because a missing folder is an error and is not
    // created.
    fs::create_directories(temp_.path() / kFolder);
    kasys::test::HostFixture host(temp_.path());
    CRCJStructConfig config(kasys::test::HostedContext());
    config.Load();
    const fs::path created = temp_.path() / kFolder / kFileName;
    ASSERT_TRUE(fs::is_regular_file(created));
    EXPECT_EQ(fs::file_size(created), 0u);
    RCJStruct* record = config.GetStruct();
    // An empty file still gives a record, with a root item without children and a table without
    // entries, so callers can query it as usual.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pCatalog->GetRootItem()->GetChildCount(), 0);
    EXPECT_EQ(record->pCategory->GetCount(), 0);
}

TEST_F(StructConfigTest, MissingFolderIsTheClassificationError) {
    kasys::test::HostFixture host(temp_.path());
    // Points the key at a folder that does not exist, while the rest of the host's setup stays as
    // it is.
    host.SetPath(kClassificationKey, (temp_.path() / "nowhere").string() + "/");
    CRCJStructConfig config(kasys::test::HostedContext());
    try {
        config.Load();
        FAIL() << "no exception";
    } catch (const loom::Exception& error) {
        EXPECT_EQ(error.GetMessage(), u"材机分类配置无法获取。");
        EXPECT_FALSE(error.HasDetail());
    }
    EXPECT_EQ(config.GetStruct(), nullptr);
    // The failed load must not create the folder as a side effect.
    EXPECT_FALSE(fs::exists(temp_.path() / "nowhere"));
}

TEST_F(StructConfigTest, DamagedFileThrowsAndLeavesNothingOpen) {
    std::string bytes = SampleBytes();
    // Half of the sample remains, so the load finds a file that opens but whose content is cut
    // short.
    bytes.resize(bytes.size() / 2);
    WriteClassification(bytes);
    kasys::test::HostFixture host(temp_.path());
    // Counted after the host is set up, so that whatever the host keeps open is in both counts.
    const std::size_t before = OpenDescriptors();
    CRCJStructConfig config(kasys::test::HostedContext());
    EXPECT_THROW(config.Load(), loom::Exception);
    EXPECT_EQ(config.GetStruct(), nullptr);
    // The configuration object still exists here, so the file has to be closed by the failing load
    // itself and not by a later destructor.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(StructConfigTest, WithoutAHostNothingIsBuilt) {
    WriteClassification(SampleBytes());
    // There is no host fixture in this test. Load returns without an exception and leaves the
    // record null, although a good file lies in the folder.
    CRCJStructConfig config(kasys::test::HostedContext());
    config.Load();
    EXPECT_EQ(config.GetStruct(), nullptr);
}

// A named pipe at the file's place has no writer: an open that waited for one
// would never return.
TEST_F(StructConfigTest, ANamedPipeIsRefusedAtOnce) {
    const fs::path folder = temp_.path() / kFolder;
    fs::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / kFileName).c_str(), 0644), 0);
    kasys::test::HostFixture host(temp_.path());
    CRCJStructConfig config(kasys::test::HostedContext());
    // The refusal has to come as an exception. Treating the pipe as an empty file would give an
    // empty record instead.
    EXPECT_THROW(config.Load(), loom::Exception);
    EXPECT_EQ(config.GetStruct(), nullptr);
}

// A check names the real reason a file cannot be opened, not a missing file
// that the plug-in's load would create.
TEST_F(StructConfigTest, ALinkLoopIsReportedAsSuch) {
    const fs::path folder = temp_.path() / kFolder;
    fs::create_directories(folder);
    // The link names itself as its target, so resolving it fails with ELOOP. The name exists in
    // the folder all the same, which sets this apart from a missing file.
    fs::create_symlink(folder / kFileName, folder / kFileName);
    kasys::test::RecordingSink sink;
    EXPECT_THROW(kasys::test::LoadReported<CRCJStructConfig>(temp_.path(), sink), loom::Exception);
    // Stops the test unless there is exactly one report, as the next checks index into the list.
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0].severity, kasys::loading::Severity::kError);
    // The words in parentheses are the system's text for the error, followed by the message that
    // the loader itself raises.
    EXPECT_EQ(sink.reports[0].message,
              "cannot be opened (Too many levels of symbolic links): the loader raises "
              "\"材机分类配置无法获取。\"");
}

}  // namespace
