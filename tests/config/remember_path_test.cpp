/*
 * Checks how remembered paths are loaded from an XML file, looked up by name and written back on
 * each set. The write tests keep a HostFixture alive while they set, because a save finds its file
 * through the running host; they then read the file back with the document library and compare it
 * with the order worked out by QkEnumerationOrder. Two objects on one file stand for two
 * processes, both for merging entries and for the backups of a file that could not be read.
 */
#include <gtest/gtest.h>

#include <loom/access/XmlDocument.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "config/CRemeberPathConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"
#include "tests/config/QkOrderModel.h"
#include "tests/support/HostFixture.h"

namespace kasys::test {
namespace {

constexpr const char* kPathFile = "基本配置/记忆路径配置.xml";

// Binary mode leaves line ends as they are, so comparisons are byte for byte. A file that cannot
// be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One child of the written root, as the document library reads it back.
struct WrittenItem {
    std::u16string element;
    std::u16string name;
    std::u16string value;
    // Attribute names in file order.
    std::vector<std::u16string> attributes;
    // Item() expects 0 here, so an element that kept its children in a rewrite would not compare
    // equal.
    int children = 0;

    // Compares all the fields, so the order of the attributes counts as well as the texts.
    friend bool operator==(const WrittenItem&, const WrittenItem&) = default;
};

struct WrittenFile {
    bool loaded = false;
    std::u16string root;
    std::vector<WrittenItem> items;
};

WrittenFile ReadWritten(const std::filesystem::path& file) {
    WrittenFile written;
    loom::access::CXmlDocument document;
    written.loaded =
        document.LoadFile(CString::FromUtf8(file.string()), loom::access::DOC_FORMAT_AUTO) != 0;
    loom::access::CXmlElement* root = document.GetElementRoot();
    written.root = root->GetElementName().str();
    loom::access::CXmlElements* children = root->GetChildElements(1);
    for (unsigned index = 0; index < children->GetCount(); ++index) {
        loom::access::CXmlElement* child = children->GetAt(index);
        // A missing attribute reads as empty text here. The attribute names collected below tell
        // it from one that was written empty.
        WrittenItem item{child->GetElementName().str(),
                         child->GetAttrValue(u"Name", u"").str(),
                         child->GetAttrValue(u"Value", u"").str(),
                         {},
                         child->GetChildElementCount()};
        for (int attribute = 0; attribute < child->GetAttrCount(); ++attribute)
            item.attributes.push_back(child->GetAttrName(attribute).str());
        written.items.push_back(std::move(item));
    }
    return written;
}

// An entry as a save writes it: always an Item with Name before Value and nothing else, whatever
// the loaded element was called or carried.
WrittenItem Item(std::u16string name, std::u16string value) {
    return {u"Item", std::move(name), std::move(value), {u"Name", u"Value"}, 0};
}

// The items a file must hold for `entries` (name, value; in the order they
// were first stored, later values replacing earlier ones), in the table's
// enumeration order.
std::vector<WrittenItem> ExpectedItems(
    const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    std::vector<std::u16string> names;
    for (const auto& entry : entries)
        names.push_back(entry.first);
    std::vector<WrittenItem> items;
    for (const std::u16string& name : QkEnumerationOrder(names)) {
        std::u16string value;
        // The loop runs on after a match, so the last value given for a name wins while the name
        // keeps its first place.
        for (const auto& entry : entries) {
            if (entry.first == name)
                value = entry.second;
        }
        items.push_back(Item(name, value));
    }
    return items;
}

// The six children of the root give five entries, since the second 导出报表 only replaces the value of
// the first. The raw string keeps single backslashes, which kStoredEntries has to write doubled.
constexpr const char* kStored = R"(<?xml version="1.0" encoding="utf-8"?>
<记忆路径>
  <Item Name="打开工程" Value="D:\造价\工程一"/>
  <Item Name="导出报表" Value="D:\报表\旧"/>
  <Item Name="导出报表" Value="D:\报表\新"/>
  <路径 Name="备份工程" Value="E:\备份" 说明="多余属性"><子项 Name="深层" Value="不读"/></路径>
  <Item Name="无值"/>
  <Item Value="无名"/>
</记忆路径>
)";

// Entries of kStored in the order they are first stored.
const std::vector<std::pair<std::u16string, std::u16string>> kStoredEntries = {
    {u"打开工程", u"D:\\造价\\工程一"},
    {u"导出报表", u"D:\\报表\\新"},
    {u"备份工程", u"E:\\备份"},
    {u"无值", u""},
    {u"", u"无名"}};

struct GetCase {
    const char* label;
    const char16_t* name;
    // Empty for a name that was never stored, too: the result does not tell a missing entry from
    // an empty value.
    const char16_t* value;
};

class RememberedPathRead
    : public SharedConfigSuite<CRemeberPathConfig, testing::TestWithParam<GetCase>> {
protected:
    static void SetUpTestSuite() { LoadShared(kPathFile, kStored); }
};

TEST_P(RememberedPathRead, ReturnsTheStoredText) {
    EXPECT_EQ(config_->GetRememberedPath(GetParam().name), GetParam().value);
}

// An element without a Name is stored under the empty name. OtherCase asks for a stored name with
// a blank added, which must not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedPathRead,
    testing::Values(GetCase{"Plain", u"打开工程", u"D:\\造价\\工程一"},
                    GetCase{"RepeatedNameTakesLaterValue", u"导出报表", u"D:\\报表\\新"},
                    GetCase{"ElementOfAnyName", u"备份工程", u"E:\\备份"},
                    GetCase{"DeeperElementNotRead", u"深层", u""},
                    GetCase{"MissingValue", u"无值", u""}, GetCase{"MissingName", u"", u"无名"},
                    GetCase{"NeverStored", u"未存", u""}, GetCase{"OtherCase", u"打开工程 ", u""}),
    [](const testing::TestParamInfo<GetCase>& info) { return info.param.label; });

class RememberedPathWrite : public testing::Test {
protected:
    std::filesystem::path File() const { return folder_.path() / kPathFile; }

    // As a member of the fixture the folder outlives the hosts and objects that a test body
    // creates over it.
    TempDir folder_;
};

TEST_F(RememberedPathWrite, SetRewritesEveryEntryOnceAsItem) {
    folder_.Write(kPathFile, kStored);
    HostFixture host(folder_.path());
    CRemeberPathConfig config(HostedContext());
    config.Load();
    // Asked before the write, so that the comparison of the items below also shows that a lookup
    // adds no entry.
    EXPECT_EQ(config.GetRememberedPath(u"从未设置"), u"");

    config.SetRememberedPath(u"导出报表", u"F:\\报表");
    auto entries = kStoredEntries;
    // Entry 1 is 导出报表. Setting a stored name changes its value but not its place in the order.
    entries[1].second = u"F:\\报表";
    WrittenFile written = ReadWritten(File());
    EXPECT_TRUE(written.loaded);
    // The loaded root was 记忆路径; a save does not keep that name.
    EXPECT_EQ(written.root, u"root");
    EXPECT_EQ(written.items, ExpectedItems(entries));
    EXPECT_EQ(config.GetRememberedPath(u"导出报表"), u"F:\\报表");
}

TEST_F(RememberedPathWrite, NewNamesFollowTheTableOrder) {
    // Written to create the folder, since a set writes nothing where the folder is missing.
    folder_.Write("基本配置/说明.txt", "");
    HostFixture host(folder_.path());
    CRemeberPathConfig config(HostedContext());
    config.Load();
    // AB and BC test the order within a chain. AB hashes to 65 * 33 + 66 = 2211 and BC to 66 * 33
    // + 67 = 2245, and both leave 1 when divided by 17. They share bucket 1, so BC, the later one,
    // is written before AB.
    const std::vector<std::pair<std::u16string, std::u16string>> entries = {
        {u"导入路径", u"D:\\导入"},
        {u"导出路径", u"D:\\导出"},
        {u"备份路径", u"D:\\备份"},
        {u"AB", u"1"},
        {u"BC", u"2"}};
    for (const auto& [name, value] : entries)
        config.SetRememberedPath(name, value);
    EXPECT_EQ(ReadWritten(File()).items, ExpectedItems(entries));
    // Nothing but the file itself is left in the folder.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        files.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before the comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"记忆路径配置.xml", "说明.txt"}));
}

TEST_F(RememberedPathWrite, EmptyNameAndValueAreWrittenAndReadBack) {
    folder_.Write("基本配置/说明.txt", "");
    {
        // The scope ends this host before LoadHosted starts another, so the reload depends on the
        // file alone.
        HostFixture host(folder_.path());
        CRemeberPathConfig config(HostedContext());
        config.Load();
        config.SetRememberedPath(u"", u"空名之值");
        config.SetRememberedPath(u"空值", u"");
    }
    // The empty name hashes to 0 and lies in bucket 0, ahead of 空值 in bucket 15.
    EXPECT_EQ(ReadWritten(File()).items, ExpectedItems({{u"", u"空名之值"}, {u"空值", u""}}));
    auto reloaded = LoadHosted<CRemeberPathConfig>(folder_.path());
    EXPECT_EQ(reloaded->GetRememberedPath(u""), u"空名之值");
}

// Two instances of the application on one configuration: each write takes in
// what the other wrote since, so neither loses an entry, and each object then
// holds what the file holds.
TEST_F(RememberedPathWrite, TwoObjectsOnOneFileKeepEachOthersEntries) {
    folder_.Write(kPathFile, kStored);
    HostFixture host(folder_.path());
    CRemeberPathConfig first(HostedContext());
    CRemeberPathConfig second(HostedContext());
    first.Load();
    second.Load();

    first.SetRememberedPath(u"甲", u"1");
    second.SetRememberedPath(u"乙", u"2");
    second.SetRememberedPath(u"打开工程", u"D:\\乙的工程");
    // This write makes the first object take in 乙 and the new 打开工程. It loaded the older text of
    // 打开工程 but never set it, so the text in the file must win over its own.
    first.SetRememberedPath(u"丙", u"3");

    auto reloaded = LoadHosted<CRemeberPathConfig>(folder_.path());
    // The second object is left out, because it last wrote before 丙 was in the file.
    for (CRemeberPathConfig* config : {&first, reloaded.get()}) {
        EXPECT_EQ(config->GetRememberedPath(u"甲"), u"1");
        EXPECT_EQ(config->GetRememberedPath(u"乙"), u"2");
        EXPECT_EQ(config->GetRememberedPath(u"丙"), u"3");
        EXPECT_EQ(config->GetRememberedPath(u"打开工程"), u"D:\\乙的工程");
        EXPECT_EQ(config->GetRememberedPath(u"备份工程"), u"E:\\备份");
    }
    // The second has taken in the first's entry of before its own writes.
    EXPECT_EQ(second.GetRememberedPath(u"甲"), u"1");
    // An object takes in the entries of others when it writes, not when it is asked.
    EXPECT_EQ(second.GetRememberedPath(u"丙"), u"");
}

TEST_F(RememberedPathWrite, NothingIsWrittenBeforeTheFirstSet) {
    folder_.Write(kPathFile, kStored);
    {
        HostFixture host(folder_.path());
        CRemeberPathConfig config(HostedContext());
        config.Load();
        config.GetRememberedPath(u"打开工程");
    }
    // Bytes are compared because a save would rename the root and the 路径 element even if no value
    // had changed.
    EXPECT_EQ(ReadBytes(File()), kStored);
}

TEST_F(RememberedPathWrite, MissingFolderKeepsTheTextForTheRun) {
    HostFixture host(folder_.path());
    CRemeberPathConfig config(HostedContext());
    config.Load();
    config.SetRememberedPath(u"打开工程", u"D:\\工程");
    EXPECT_EQ(config.GetRememberedPath(u"打开工程"), u"D:\\工程");
    // A save does not create the folder, and the failure to write does not cost the object its
    // entry.
    EXPECT_FALSE(std::filesystem::exists(File().parent_path()));
}

TEST_F(RememberedPathWrite, WithoutHostAtSaveNothingIsWritten) {
    folder_.Write(kPathFile, kStored);
    // The host has stopped when LoadHosted returns, so the set below has no path to write to and
    // changes memory only.
    auto config = LoadHosted<CRemeberPathConfig>(folder_.path());
    config->SetRememberedPath(u"打开工程", u"D:\\新工程");
    EXPECT_EQ(config->GetRememberedPath(u"打开工程"), u"D:\\新工程");
    EXPECT_EQ(ReadBytes(File()), kStored);
}

// A file that is there but cannot be read is kept beside it before the first
// write replaces it, so that its entries can be recovered.
struct UnreadableCase {
    const char* label;
    const char* content;
};

class RememberedPathUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(RememberedPathUnreadable, IsKeptAsBackupOnce) {
    TempDir folder;
    folder.Write(kPathFile, GetParam().content);
    const std::filesystem::path file = folder.path() / kPathFile;
    const std::filesystem::path backup = folder.path() / "基本配置/记忆路径配置.xml.bak";
    HostFixture host(folder.path());
    CRemeberPathConfig config(HostedContext());
    config.Load();
    // The Malformed case has a whole start tag for this very name, yet the object starts empty:
    // nothing is taken from a file that does not parse.
    EXPECT_EQ(config.GetRememberedPath(u"打开工程"), u"");
    // Loading alone makes no copy; that waits for the first set.
    EXPECT_FALSE(std::filesystem::exists(backup));

    config.SetRememberedPath(u"打开工程", u"D:\\工程");
    EXPECT_EQ(ReadBytes(backup), GetParam().content);
    // The new file holds only the entry just set. The old content survives in the backup alone.
    EXPECT_EQ(ReadWritten(file).items, ExpectedItems({{u"打开工程", u"D:\\工程"}}));

    // Only the file found at loading is kept; later writes leave the copy alone.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<其后损坏";
    config.SetRememberedPath(u"导出报表", u"D:\\报表");
    EXPECT_EQ(ReadBytes(backup), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedPathUnreadable,
    testing::Values(UnreadableCase{"Malformed", "<root><Item Name=\"打开工程\" Value=\"D:\\旧\">"},
                    UnreadableCase{"Empty", ""}, UnreadableCase{"NotXml", "打开工程=D:\\旧\n"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.label; });

// Another process may replace the file between this one's load and its first
// write, and keep the broken file itself: what this process keeps is the file
// as it loaded it, and no backup is replaced by another file.
TEST(RememberedPathBackup, KeepsTheFileAsItWasLoadedAndReplacesNoBackup) {
    const std::string loaded = "<root><Item Name=\"甲\" Value=\"D:\\旧甲\">";
    const std::string laterBroken = "<root><Item Name=\"乙\" Value=\"D:\\旧乙\">";
    TempDir folder;
    const std::filesystem::path file = folder.path() / kPathFile;
    const std::filesystem::path backup = folder.path() / "基本配置/记忆路径配置.xml.bak";
    folder.Write(kPathFile, loaded);
    HostFixture host(folder.path());
    CRemeberPathConfig first(HostedContext());
    first.Load();

    folder.Write(kPathFile, laterBroken);
    CRemeberPathConfig second(HostedContext());
    second.Load();
    // The second object loaded laterBroken, so that is what it puts in the backup before it writes
    // a readable file.
    second.SetRememberedPath(u"乙", u"D:\\乙");
    ASSERT_EQ(ReadBytes(backup), laterBroken);

    // The file has been replaced twice since the first object loaded it, so its copy must come
    // from the bytes it read then. The .bak name is taken by other content, which sends the copy
    // to .bak.1.
    first.SetRememberedPath(u"甲", u"D:\\甲");
    EXPECT_EQ(ReadBytes(backup), laterBroken);
    EXPECT_EQ(ReadBytes(folder.path() / "基本配置/记忆路径配置.xml.bak.1"), loaded);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "基本配置/记忆路径配置.xml.bak.2"));
    // The second object left a readable file, so the first takes in 乙 when it writes, and the file
    // ends with two entries.
    EXPECT_EQ(first.GetRememberedPath(u"乙"), u"D:\\乙");
    EXPECT_EQ(ReadWritten(file).items.size(), 2u);
}

// Two processes that loaded the same broken file keep it once.
TEST(RememberedPathBackup, IsMadeOnceForProcessesThatLoadedTheSameFile) {
    const std::string broken = "<root><Item Name=\"甲\"";
    TempDir folder;
    folder.Write(kPathFile, broken);
    HostFixture host(folder.path());
    CRemeberPathConfig first(HostedContext());
    first.Load();
    CRemeberPathConfig second(HostedContext());
    second.Load();

    second.SetRememberedPath(u"乙", u"D:\\乙");
    // The first object finds a backup equal to the bytes it loaded and therefore adds no .bak.1.
    first.SetRememberedPath(u"甲", u"D:\\甲");
    EXPECT_EQ(ReadBytes(folder.path() / "基本配置/记忆路径配置.xml.bak"), broken);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "基本配置/记忆路径配置.xml.bak.1"));
}

TEST(RememberedPathBackup, NotMadeForReadableOrMissingFiles) {
    // Null: no file at all, only its folder.
    for (const char* content : {kStored, static_cast<const char*>(nullptr)}) {
        TempDir folder;
        if (content)
            folder.Write(kPathFile, content);
        else
            folder.Write("基本配置/说明.txt", "");
        HostFixture host(folder.path());
        CRemeberPathConfig config(HostedContext());
        config.Load();
        config.SetRememberedPath(u"打开工程", u"D:\\工程");
        // Shows that the set did write, so that the missing backup is not just the result of a
        // save that never happened.
        EXPECT_TRUE(std::filesystem::exists(folder.path() / kPathFile));
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "基本配置/记忆路径配置.xml.bak"));
    }
}

TEST(RememberedPathService, PersistsAcrossServices) {
    TempDir folder;
    folder.Write(kPathFile, kStored);
    {
        HostFixture host(folder.path());
        // The pointer is used only while its host lives; after the scope the new host's service is
        // asked again.
        IRemeberPathConfig* config = host.Service().GetRemeberPathConfig();
        ASSERT_NE(config, nullptr);
        config->SetRememberedPath(u"打开工程", u"D:\\造价\\工程二");
        config->SetRememberedPath(u"新建工程", u"D:\\造价\\新");
    }
    HostFixture host(folder.path());
    // The test never calls Load, so the service has to hand out an object that has read the file.
    IRemeberPathConfig* config = host.Service().GetRemeberPathConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetRememberedPath(u"打开工程"), u"D:\\造价\\工程二");
    EXPECT_EQ(config->GetRememberedPath(u"新建工程"), u"D:\\造价\\新");
    // This entry was never set here; it comes from kStored and has to survive both rewrites.
    EXPECT_EQ(config->GetRememberedPath(u"导出报表"), u"D:\\报表\\新");
}

TEST(RememberedPathWithoutHost, LoadsNothing) {
    CRemeberPathConfig config(HostedContext());
    config.Load();
    // Without a host there is no file to load or save, and the object still works as a table in
    // memory.
    config.SetRememberedPath(u"打开工程", u"D:\\工程");
    EXPECT_EQ(config.GetRememberedPath(u"打开工程"), u"D:\\工程");
}

}  // namespace
}  // namespace kasys::test
