/*
 * Checks how CUnitConfig answers GetUnitList and where it loads its groups from. Every query goes
 * through Ask, which passes in a list that already has entries and returns both the result and the
 * list afterwards, so a test sees whether the caller's list was replaced or left alone. The
 * UnitGroups cases query one shared configuration loaded from kUnits. The other tests build their
 * own folder or host, because they vary the file, the path table or the services that the load
 * depends on.
 */
#include <gtest/gtest.h>
#include <meridol/Framework.h>

#include <string>
#include <vector>

#include "config/CUnitConfig.h"
#include "loading/ConfigPaths.h"
#include "shell/CQkSystemConfigBundleActivator.h"
#include "tests/config/HostedLoad.h"

namespace kasys::test {
namespace {

constexpr const char* kUnitFile = "基本配置/单位下拉菜单配置.xml";

// Each group is here for one rule: 材料 occurs twice, 默认 repeats a unit, 缺名 has units with no name,
// an empty name and a nested unit, and 机械 uses other element names on both levels.
constexpr const char* kUnits = R"(<?xml version="1.0" encoding="utf-8"?>
<单位下拉菜单配置>
  <Group Name="材料"><Unit Name="kg"/><Unit Name="t"/></Group>
  <Group Name="默认"><Unit Name="m"/><Unit Name="m"/><Unit Name="m2"/></Group>
  <Group Name="短"><Unit Name="樘"/></Group>
  <Group Name="等长"><Unit Name="块"/><Unit Name="根"/><Unit Name="卷"/></Group>
  <Group Name="长"><Unit Name="a"/><Unit Name="b"/><Unit Name="c"/><Unit Name="d"/><Unit Name="e"/></Group>
  <Group Name="空组"/>
  <Group Name="缺名"><Unit Name="个"/><Unit/><Unit Name=""/><Unit Name="套" Code="T"><Unit Name="深层"/></Unit></Group>
  <Group><Unit Name="无名组"/></Group>
  <机械 Name="机械"><台班 Name="台班"/><台次 Name="台次"/></机械>
  <Group Name="Abc"><Unit Name="x"/></Group>
  <Group Name="材料"><Unit Name="m3"/></Group>
</单位下拉菜单配置>
)";

using Units = std::vector<std::string>;

// Three entries, so that the answers in UnitGroups can be shorter (短, one unit), equally long (等长,
// three) and longer (长, five). Entries left over from the old list would show in the first,
// appended ones in all of them.
const Units kCallerList = {"旧一", "旧二", "旧三"};

CSimpleArray<CString> ToArray(const Units& units) {
    CSimpleArray<CString> array;
    for (const std::string& unit : units)
        array.Add(CString::FromUtf8(unit));
    return array;
}

// A vector of UTF-8 strings can be compared and printed by the test macros, so a failed case shows
// the units themselves.
Units ToUnits(const CSimpleArray<CString>& array) {
    Units units;
    for (const CString& unit : array)
        units.push_back(unit.ToUtf8());
    return units;
}

struct Answer {
    bool found;
    Units units;
};

// Asks with a caller list that already holds three entries.
Answer Ask(IUnitConfig& config, const char16_t* group) {
    CSimpleArray<CString> units = ToArray(kCallerList);
    const bool found = config.GetUnitList(units, group);
    return {found, ToUnits(units)};
}

struct GroupCase {
    const char* label;
    const char16_t* group;
    bool found;
    Units units;  // the caller's list afterwards
};

class UnitGroups : public SharedConfigSuite<CUnitConfig, testing::TestWithParam<GroupCase>> {
protected:
    static void SetUpTestSuite() { LoadShared(kUnitFile, kUnits); }
};

// A group that exists but has no units counts as found and empties the list; an unknown group
// returns false and leaves the three old entries.
TEST_P(UnitGroups, ReplacesTheCallersListOnlyWhenFound) {
    const Answer answer = Ask(*config_, GetParam().group);
    EXPECT_EQ(answer.found, GetParam().found);
    EXPECT_EQ(answer.units, GetParam().units);
}

// 材料 gives kg and t from its first element, then m3 from the last group in the file. 缺名 gives four
// entries: 个, two empty ones for the missing and the empty name, and 套; the nested 深层 is not
// listed. The unit of the group without a name cannot be reached: an empty query means 默认.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitGroups,
    testing::Values(
        GroupCase{"RepeatedGroupsMergeInDocumentOrder", u"材料", true, {"kg", "t", "m3"}},
        GroupCase{"EmptyGroupIsDefault", u"", true, {"m", "m", "m2"}},
        GroupCase{"DefaultByName", u"默认", true, {"m", "m", "m2"}},
        GroupCase{"ShorterListReplacesAll", u"短", true, {"樘"}},
        GroupCase{"SameLengthListReplacesAll", u"等长", true, {"块", "根", "卷"}},
        GroupCase{"LongerListReplacesAll", u"长", true, {"a", "b", "c", "d", "e"}},
        GroupCase{"GroupWithoutUnitsIsFoundEmpty", u"空组", true, {}},
        GroupCase{"UnitWithoutNameIsAnEmptyEntry", u"缺名", true, {"个", "", "", "套"}},
        GroupCase{"ElementsOfAnyName", u"机械", true, {"台班", "台次"}},
        GroupCase{"ExactCase", u"Abc", true, {"x"}},
        GroupCase{"OtherCaseNotFound", u"abc", false, kCallerList},
        GroupCase{"TrailingBlankNotFound", u"Abc ", false, kCallerList},
        GroupCase{"LeadingBlankNotFound", u" Abc", false, kCallerList},
        GroupCase{"UnknownGroupNotFound", u"设备", false, kCallerList},
        GroupCase{"UnitNameIsNoGroup", u"无名组", false, kCallerList}),
    [](const testing::TestParamInfo<GroupCase>& info) { return info.param.label; });

struct FileCase {
    const char* label;
    const char* relativePath;
    const char* content;
};

class UnitFileWithoutAnswer : public testing::TestWithParam<FileCase> {};

// The file cannot be read, or has no default group: no query finds anything
// and the caller's list stays as it was.
TEST_P(UnitFileWithoutAnswer, LeavesTheCallersList) {
    TempDir folder;
    folder.Write(GetParam().relativePath, GetParam().content);
    auto config = LoadHosted<CUnitConfig>(folder.path());
    for (const char16_t* group : {u"", u"默认", u"材料"}) {
        const Answer answer = Ask(*config, group);
        EXPECT_FALSE(answer.found) << CString(group).ToUtf8();
        EXPECT_EQ(answer.units, kCallerList);
    }
}

// UnclosedElement has a complete default group before the error, so the case fails if a load keeps
// what it read up to that point. MissingFile likewise holds a default group, but under a file name
// that is not looked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitFileWithoutAnswer,
    testing::Values(FileCase{"NoDefaultGroup", kUnitFile,
                             "<u><Group Name=\"人工\"><Unit Name=\"工日\"/></Group></u>"},
                    FileCase{"MissingFile", "基本配置/其他.xml", "<u><Group Name=\"默认\"/></u>"},
                    FileCase{
                        "UnclosedElement", kUnitFile,
                        "<u><Group Name=\"默认\"><Unit Name=\"m\"/></Group><Group Name=\"材料\">"},
                    FileCase{"NotXml", kUnitFile, "默认=m;m2;m3"},
                    FileCase{"EmptyFile", kUnitFile, ""}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.label; });

// The folder comes from the path table and the file name is joined to it as is.
TEST(UnitConfigSource, ReadsTheFolderThatThePathTableNames) {
    TempDir folder;
    folder.Write(kUnitFile, "<u><Group Name=\"默认\"><Unit Name=\"默认目录\"/></Group></u>");
    // Both files are valid and differ in their one unit, so the answer tells which folder was
    // read.
    folder.Write("别处/单位下拉菜单配置.xml",
                 "<u><Group Name=\"默认\"><Unit Name=\"别处\"/></Group></u>");
    // The path must end in a slash, because the file name is appended to it directly.
    auto config = LoadHosted<CUnitConfig>(
        folder.path(), {{kasys::loading::kBasicConfigKey, (folder.path() / "别处/").string()}});
    EXPECT_EQ(Ask(*config, u"").units, Units{"别处"});
}

TEST(UnitConfigSource, WithoutAHostLoadsNothing) {
    CUnitConfig config(HostedContext());
    config.Load();
    const Answer answer = Ask(config, u"");
    EXPECT_FALSE(answer.found);
    EXPECT_EQ(answer.units, kCallerList);
}

// Unlike the test before, a framework and the activator exist here, but no base service is
// registered. Both are declared before config and so outlive it.
TEST(UnitConfigSource, WithoutTheBaseServiceLoadsNothing) {
    meridol::framework::Framework host;
    CQkSystemConfigBundleActivator activator;
    CUnitConfig config(HostedContext());
    config.Load();
    const Answer answer = Ask(config, u"");
    EXPECT_FALSE(answer.found);
    EXPECT_EQ(answer.units, kCallerList);
}

TEST(UnitConfigService, HandsOutOneLoadedObject) {
    TempDir folder;
    folder.Write(kUnitFile, "<u><Group Name=\"默认\"><Unit Name=\"m\"/></Group></u>");
    HostFixture host(folder.path());
    IUnitConfig* const config = host.Service().GetUnitConfig();
    ASSERT_NE(config, nullptr);
    // A second call must return the same pointer, not a newly loaded object.
    EXPECT_EQ(host.Service().GetUnitConfig(), config);
    EXPECT_EQ(Ask(*config, u"").units, Units{"m"});
}

}  // namespace
}  // namespace kasys::test
