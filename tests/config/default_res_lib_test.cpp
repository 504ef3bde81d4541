/*
 * Checks how CDefaultResLibConfig picks a resource library from a resource type and the specialty
 * of a project. The main suite loads one XML file for all its cases and passes a stub project that
 * counts how often its specialty is asked. A second suite writes a file per case to check which
 * path is read and that unusable files give empty text. An empty string is the answer for every
 * kind of miss, so the call count is what tells an absent type from an absent specialty.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/CDefaultResLibConfig.h"
#include "host/ProjectObjects.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"

namespace kasys::test {
namespace {

constexpr const char* kLibraryFile = "基本配置/默认资源库配置.xml";

// Counts the calls of its specialty; no other operation may be called.
class SpecialtyProject : public IProjectInfo {
public:
    explicit SpecialtyProject(ESpecType spec) : spec_(spec) {}
    // The unexpected operations report a failure and still return a valid value, so the test runs
    // on to its own checks.
    const char16_t* GetProjectName() override {
        ADD_FAILURE() << "GetProjectName called";
        return u"";
    }
    EProjectType GetProjectType() override {
        ADD_FAILURE() << "GetProjectType called";
        return EPROJECT_UNKNOWN;
    }
    ESpecType GetSpecType() override {
        ++specCalls;
        return spec_;
    }

    // Public so that a test can read it after the look-up.
    int specCalls = 0;

private:
    ESpecType spec_;
};

// The repeated 人工 group is replaced as a whole by the later one, unlike the merged groups of the
// column mapping. The file also holds a type that is not recognised, a specialty without Key, an
// empty library and a nested entry.
constexpr const char* kLibraries = R"(<?xml version="1.0" encoding="utf-8"?>
<默认资源库配置>
  <资源 Type="材料">
    <专业 Key="土建" ResLib="建筑材料库"/>
    <专业 Key="装饰" ResLib="装饰材料库"/>
  </资源>
  <资源 Type="人工">
    <专业 Key="土建" ResLib="旧人工库"/>
    <专业 Key="市政" ResLib="市政人工库"/>
  </资源>
  <资源 Type="人工">
    <专业 Key="土建" ResLib="新人工库"/>
    <专业 Key="土建" ResLib="最新人工库"/>
    <专业 Key="电气" ResLib=""/>
  </资源>
  <任意 Type="机械">
    <任意 Key="给排水" ResLib="安装机械库"/>
    <任意 ResLib="无专业"/>
  </任意>
  <资源 Type="钢筋">
    <专业 Key="土建" ResLib="不识别的类型"/>
  </资源>
  <资源 Type="设备">
    <专业 Key="暖通"><专业 Key="电气" ResLib="深层"/></专业>
  </资源>
</默认资源库配置>
)";

struct LibraryCase {
    const char* label;
    const char16_t* resourceType;
    ESpecType spec;
    const char16_t* library;
    // False when the look-up must end at the resource type, before the project is consulted.
    bool asksSpecialty;
};

// The parameterised base is passed through the template, so the fixture gets the shared
// configuration and the case values from a single chain of bases.
class DefaultResLib
    : public SharedConfigSuite<CDefaultResLibConfig, testing::TestWithParam<LibraryCase>> {
protected:
    static void SetUpTestSuite() { LoadShared(kLibraryFile, kLibraries); }
};

// The specialty must be asked exactly once when the type has a group, and not at all otherwise.
TEST_P(DefaultResLib, ChoosesByTypeAndSpecialty) {
    const LibraryCase& c = GetParam();
    SpecialtyProject project(c.spec);
    EXPECT_EQ(config_->GetDefaultResLib(c.resourceType, &project), c.library);
    EXPECT_EQ(project.specCalls, c.asksSpecialty ? 1 : 0);
}

// For 人工 and 土建 the second group replaces the first, and within it the later entry wins, giving
// 最新人工库; 市政 stood only in the replaced group and gives empty text. 钢筋 is in the file but not a
// recognised type, so the project is not asked. ESPEC_UNKNOWN matches the entry whose Key is
// missing and yields 无专业.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultResLib,
    testing::Values(
        LibraryCase{"TypeAndSpecialty", u"材料", ESPEC_CIVIL, u"建筑材料库", true},
        LibraryCase{"OtherSpecialtyOfGroup", u"材料", ESPEC_DECORATION, u"装饰材料库", true},
        LibraryCase{"SpecialtyNotInGroup", u"材料", ESPEC_HVAC, u"", true},
        LibraryCase{"RepeatedTypeReplacesGroup", u"人工", ESPEC_CIVIL, u"最新人工库", true},
        LibraryCase{"ReplacedGroupForgotten", u"人工", ESPEC_MUNICIPAL, u"", true},
        LibraryCase{"EmptyLibrary", u"人工", ESPEC_ELECTRICAL, u"", true},
        LibraryCase{"ElementsOfAnyName", u"机械", ESPEC_PLUMBING, u"安装机械库", true},
        LibraryCase{"UnknownSpecialtyMatchesEmptyKey", u"机械", ESPEC_UNKNOWN, u"无专业", true},
        LibraryCase{"ThirdLevelNotRead", u"设备", ESPEC_ELECTRICAL, u"", true},
        LibraryCase{"UnrecognisedTypeNeverFound", u"钢筋", ESPEC_CIVIL, u"", false},
        LibraryCase{"RecognisedTypeNotInFile", u"主材", ESPEC_CIVIL, u"", false},
        LibraryCase{"TypeWithBlank", u"材料 ", ESPEC_CIVIL, u"", false},
        LibraryCase{"EmptyType", u"", ESPEC_CIVIL, u"", false}),
    [](const testing::TestParamInfo<LibraryCase>& info) { return info.param.label; });

// Uses a type that has a group, so the empty answer comes from the null project and not from a
// missing type.
TEST_F(DefaultResLib, NullProjectGivesEmptyText) {
    EXPECT_EQ(config_->GetDefaultResLib(u"材料", nullptr), u"");
}

struct SourceCase {
    const char* label;
    const char* relativePath;
    const char* content;
    // Override of "默认资源库配置", relative to the folder; null keeps the default.
    const char* fileOverride;
    bool loaded;
};

class DefaultResLibSource : public testing::TestWithParam<SourceCase> {};

// The probe asks for 材料 and 土建, so the expected text is either 建筑材料库 or empty.
TEST_P(DefaultResLibSource, ReadsTheFileThePathTableNames) {
    const SourceCase& c = GetParam();
    TempDir folder;
    folder.Write(c.relativePath, c.content);
    auto config = LoadHosted<CDefaultResLibConfig>(
        folder.path(),
        OverrideOf(kasys::loading::kDefaultResLibKey, folder.path(), c.fileOverride));
    SpecialtyProject project(ESPEC_CIVIL);
    EXPECT_EQ(config->GetDefaultResLib(u"材料", &project), c.loaded ? u"建筑材料库" : u"");
}

constexpr const char* kOneLibrary =
    R"(<库><资源 Type="材料"><专业 Key="土建" ResLib="建筑材料库"/></资源></库>)";

// The path table entry names the whole file here, not a folder prefix, so any name and extension
// work, as 资源库.cfg shows. The malformed file leaves 专业 unclosed and must yield nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultResLibSource,
    testing::Values(
        SourceCase{"DefaultFile", kLibraryFile, kOneLibrary, nullptr, true},
        SourceCase{"PathUsedUnchanged", "其他/资源库.cfg", kOneLibrary, "其他/资源库.cfg", true},
        SourceCase{"MissingFile", "其他/默认资源库配置.xml", kOneLibrary, nullptr, false},
        SourceCase{"EmptyFile", kLibraryFile, "", nullptr, false},
        SourceCase{"MalformedFile", kLibraryFile,
                   R"(<库><资源 Type="材料"><专业 Key="土建" ResLib="建筑材料库"></资源></库>)",
                   nullptr, false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

// Without a host no path is known, so Load leaves the table empty and the look-up answers with
// empty text.
TEST(DefaultResLibWithoutHost, LoadsNothing) {
    CDefaultResLibConfig config(HostedContext());
    config.Load();
    SpecialtyProject project(ESPEC_CIVIL);
    EXPECT_EQ(config.GetDefaultResLib(u"材料", &project), u"");
}

}  // namespace
}  // namespace kasys::test
