/*
 * Checks how CKaFindOrderConfig selects the ordered list of libraries to search for a resource
 * type. The selector comes from the project reached through the owner: the specialty for 材料, the
 * project type for 定额, and both joined by a dot for 清单. Stub owner and project objects write their
 * calls into one log, so the order of questions can be checked too. Since GetFindOrder reports a
 * miss by leaving the caller's pointer alone, the tests start from a sentinel list and see whether
 * the pointer moved. Further cases vary the path and content of the file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/CKaFindOrderConfig.h"
#include "host/ProjectObjects.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"

namespace kasys::test {
namespace {

using OrderList = TvLoomEx::data::CQkList<CString>;

// The default location under the test folder, used whenever a case does not override the path
// table.
constexpr const char* kOrderFile = "基本配置/资源检索顺序配置.xml";

// Records which of its operations are called, in order.
class RecordingProjectInfo : public IProjectInfo {
public:
    // Keeps a reference to the caller's log, which must outlive this object. Owner and project
    // share that log, so their calls appear in one sequence.
    RecordingProjectInfo(EProjectType project, ESpecType spec, std::vector<std::string>& calls)
        : project_(project), spec_(spec), calls_(calls) {}
    // Recorded instead of failing at once. The expected call lists contain no "name", so an exact
    // comparison still catches a call.
    const char16_t* GetProjectName() override {
        calls_.push_back("name");
        return u"测试工程";
    }
    EProjectType GetProjectType() override {
        calls_.push_back("project");
        return project_;
    }
    ESpecType GetSpecType() override {
        calls_.push_back("spec");
        return spec_;
    }

private:
    EProjectType project_;
    ESpecType spec_;
    std::vector<std::string>& calls_;
};

// Only GetProjectInfo is expected to be called; the other slots fail the test. Being virtual, they
// also show a call that lands in the wrong slot.
class RecordingOwner : public IProjectOwner {
public:
    // The project may be null, to play an owner that has none.
    RecordingOwner(IProjectInfo* info, std::vector<std::string>& calls)
        : info_(info), calls_(calls) {}
    void ClientSlot1() override { Unexpected(1); }
    void ClientSlot2() override { Unexpected(2); }
    void ClientSlot3() override { Unexpected(3); }
    void ClientSlot4() override { Unexpected(4); }
    void ClientSlot5() override { Unexpected(5); }
    void ClientSlot6() override { Unexpected(6); }
    void ClientSlot7() override { Unexpected(7); }
    void ClientSlot8() override { Unexpected(8); }
    void ClientSlot9() override { Unexpected(9); }
    void ClientSlot10() override { Unexpected(10); }
    void ClientSlot11() override { Unexpected(11); }
    void ClientSlot12() override { Unexpected(12); }
    IProjectInfo* GetProjectInfo() override {
        calls_.push_back("info");
        return info_;
    }

private:
    // Reports the slot number without stopping the test, so later checks still run.
    void Unexpected(int slot) { ADD_FAILURE() << "slot " << slot << " of the owner was called"; }

    IProjectInfo* info_;
    std::vector<std::string>& calls_;
};

// Copies the entries in list order into plain UTF-8 strings, so that expected lists can be written
// as ordinary literals.
std::vector<std::string> Texts(const OrderList& list) {
    std::vector<std::string> texts;
    for (const CString& text : list)
        texts.push_back(text.ToUtf8());
    return texts;
}

// The list that GetFindOrder hands out, or nothing when it leaves the caller's
// pointer as it was (a sentinel, so that a stray null is caught as well).
std::optional<std::vector<std::string>> FindOrder(CKaFindOrderConfig& config,
                                                  const char16_t* resourceType,
                                                  EProjectType project, ESpecType spec) {
    std::vector<std::string> calls;
    RecordingProjectInfo info(project, spec, calls);
    RecordingOwner owner(&info, calls);
    // Stays empty and serves only by its address, which no list of the configuration can have.
    OrderList sentinel;
    OrderList* list = &sentinel;
    config.GetFindOrder(resourceType, &owner, list);
    if (list == &sentinel)
        return std::nullopt;
    // A null pointer is neither a hit nor an untouched pointer, so it is reported as a failure of
    // its own.
    if (!list) {
        ADD_FAILURE() << "the list pointer was set to null";
        return std::nullopt;
    }
    // An empty list that was found comes back as an empty vector, distinct from nullopt for a
    // miss.
    return Texts(*list);
}

// Materials are chosen by specialty, quotas by project type, bills by both.
constexpr const char* kSelectorFile = R"(<?xml version="1.0" encoding="utf-8"?>
<检索顺序>
  <类型 Type="材料">
    <选择 Name="土建"><库 Name="材料-土建一"/><库 Name=""/><库/><库 Name="材料-土建二"/></选择>
    <选择 Name="建筑工程.土建"><库 Name="材料-合写"/></选择>
    <选择 Name="建筑工程"><库 Name="材料-工程类型"/></选择>
    <选择 Name=""><库 Name="丢弃"/></选择>
    <选择><库 Name="丢弃"/></选择>
    <选择 Name="装饰"/>
    <选择 Name="给排水"><库 Name="重复"/><库 Name="重复"/></选择>
  </类型>
  <类型 Type="定额">
    <选择 Name="建筑工程"><库 Name="旧定额"/></选择>
    <选择 Name="市政工程"><库 Name="旧市政"/></选择>
  </类型>
  <类型 Type="定额">
    <选择 Name="建筑工程"><库 Name="定额-建筑"/></选择>
    <选择 Name="土建"><库 Name="定额-专业"/></选择>
    <选择 Name="安装工程"><库 Name="先"/></选择>
    <选择 Name="安装工程"><库 Name="后"/></选择>
  </类型>
  <类型 Type="清单">
    <选择 Name="建筑工程.土建"><库 Name="清单一"/><库 Name="清单二"/><库 Name="清单三"/></选择>
    <选择 Name="建筑工程"><库 Name="清单-工程类型"/></选择>
    <选择 Name="."><库 Name="清单-未知"/></选择>
  </类型>
  <类型 Type="清单 ">
    <选择 Name="建筑工程.装饰"><库 Name="带空格"/></选择>
  </类型>
  <类型 Type="机械">
    <选择 Name="土建"><库 Name="机械-土建"/></选择>
    <选择 Name="建筑工程"><库 Name="机械-建筑"/></选择>
  </类型>
  <类型 Type="">
    <选择 Name="土建"><库 Name="无类型"/></选择>
  </类型>
</检索顺序>
)";

struct LookupCase {
    const char* label;
    const char16_t* resourceType;
    EProjectType project;
    ESpecType spec;
    // nullopt means that the pointer stays untouched; an empty vector means that the selector
    // exists but has no entries.
    std::optional<std::vector<std::string>> expected;
};

// The selector file, loaded once for the suites that query it.
class SelectorFileLoaded : public SharedConfigSuite<CKaFindOrderConfig> {
protected:
    // Runs before each deriving suite and fills the static members that the previous suite's
    // teardown cleared.
    static void SetUpTestSuite() { LoadShared(kOrderFile, kSelectorFile); }
};

class FindOrderLookup : public SelectorFileLoaded,
                        public testing::WithParamInterface<LookupCase> {};

// Goes through the FindOrder helper, which builds fresh stubs for each case; only the
// configuration is shared.
TEST_P(FindOrderLookup, HandsOutTheListOfTheSelector) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(FindOrder(*config_, c.resourceType, c.project, c.spec), c.expected);
}

using Names = std::vector<std::string>;

// For 清单 the texts 建筑工程 and 土建 join to 建筑工程.土建, and with both unknown only the dot remains, which
// the file has as a selector. For 材料 and 土建 two of the four entries have an empty or missing Name
// and are dropped, which leaves two in file order. The second 定额 group replaces the first, so 市政工程
// is gone, and the repeated 安装工程 keeps only the list with 后. The type with a trailing blank is a
// separate group, so its 建筑工程.装饰 is not found under 清单.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindOrderLookup,
    testing::Values(LookupCase{"BillJoinsProjectAndSpecialty", u"清单", EPROJECT_BUILDING,
                               ESPEC_CIVIL, Names{"清单一", "清单二", "清单三"}},
                    LookupCase{"MaterialBySpecialtyEmptyEntriesLeftOut", u"材料", EPROJECT_BUILDING,
                               ESPEC_CIVIL, Names{"材料-土建一", "材料-土建二"}},
                    LookupCase{"MaterialNeverByProjectType", u"材料", EPROJECT_BUILDING,
                               ESPEC_GARDEN, std::nullopt},
                    LookupCase{"MaterialDuplicatesKept", u"材料", EPROJECT_INSTALLATION,
                               ESPEC_PLUMBING, Names{"重复", "重复"}},
                    LookupCase{"SelectorWithoutEntriesGivesEmptyList", u"材料", EPROJECT_DECORATION,
                               ESPEC_DECORATION, Names{}},
                    LookupCase{"EmptySelectorNameContributesNothing", u"材料", EPROJECT_BUILDING,
                               ESPEC_UNKNOWN, std::nullopt},
                    LookupCase{"SelectorNotInFile", u"材料", EPROJECT_INSTALLATION,
                               ESPEC_ELECTRICAL, std::nullopt},
                    LookupCase{"QuotaByProjectType", u"定额", EPROJECT_BUILDING, ESPEC_CIVIL,
                               Names{"定额-建筑"}},
                    LookupCase{"RepeatedTypeReplacesWholeTable", u"定额", EPROJECT_MUNICIPAL,
                               ESPEC_MUNICIPAL, std::nullopt},
                    LookupCase{"RepeatedSelectorReplacesList", u"定额", EPROJECT_INSTALLATION,
                               ESPEC_PLUMBING, Names{"后"}},
                    LookupCase{"BillNeverByProjectTypeAlone", u"清单", EPROJECT_BUILDING,
                               ESPEC_GARDEN, std::nullopt},
                    LookupCase{"BillOfUnknownProjectAndSpecialty", u"清单", EPROJECT_UNKNOWN,
                               ESPEC_UNKNOWN, Names{"清单-未知"}},
                    LookupCase{"TypeWithTrailingBlankIsAnotherType", u"清单", EPROJECT_BUILDING,
                               ESPEC_DECORATION, std::nullopt},
                    LookupCase{"OtherResourceTypesHaveNoSelector", u"机械", EPROJECT_BUILDING,
                               ESPEC_CIVIL, std::nullopt},
                    LookupCase{"TypeNotInFile", u"设备", EPROJECT_BUILDING, ESPEC_CIVIL,
                               std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.label; });

struct CallCase {
    const char* label;
    const char16_t* resourceType;
    // False makes the owner return a null project.
    bool ownerHasInfo;
    // The complete log, compared exactly, so an additional or repeated call fails as well.
    std::vector<std::string> expectedCalls;
    bool found;
};

class FindOrderCalls : public SelectorFileLoaded, public testing::WithParamInterface<CallCase> {};

// Asks the project's texts only once the type is known, and then always both,
// project type first.
TEST_P(FindOrderCalls, AsksTheOwnerInOrder) {
    // The stubs are built here and not through FindOrder, because that helper keeps its log to
    // itself.
    const CallCase& c = GetParam();
    std::vector<std::string> calls;
    RecordingProjectInfo info(EPROJECT_BUILDING, ESPEC_CIVIL, calls);
    RecordingOwner owner(c.ownerHasInfo ? &info : nullptr, calls);
    OrderList sentinel;
    OrderList* list = &sentinel;
    config_->GetFindOrder(c.resourceType, &owner, list);
    EXPECT_EQ(calls, c.expectedCalls);
    // A moved pointer is the only sign of a hit, as the call's result is not used.
    EXPECT_EQ(list != &sentinel, c.found);
}

// 设备 is not in the file, so the owner is not asked. 机械 is in the file but has no rule for a
// selector, so the questions are asked and the look-up still ends without a list. The empty type
// asks nothing, although the file holds a group with an empty Type. An owner without a project
// ends the look-up after "info".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindOrderCalls,
    testing::Values(CallCase{"EmptyType", u"", true, {}, false},
                    CallCase{"UnknownType", u"设备", true, {}, false},
                    CallCase{"OwnerWithoutInfo", u"清单", false, {"info"}, false},
                    CallCase{"Material", u"材料", true, {"info", "project", "spec"}, true},
                    CallCase{"Quota", u"定额", true, {"info", "project", "spec"}, true},
                    CallCase{
                        "TypeWithoutSelector", u"机械", true, {"info", "project", "spec"}, false}),
    [](const testing::TestParamInfo<CallCase>& info) { return info.param.label; });

// Starts from null instead of a sentinel: the call must neither use the missing owner nor set the
// pointer.
TEST_F(SelectorFileLoaded, NullOwnerLeavesList) {
    OrderList* list = nullptr;
    config_->GetFindOrder(u"清单", nullptr, list);
    EXPECT_EQ(list, nullptr);
}

// Equal addresses show that the list belongs to the configuration and is not created per call.
// Callers must not delete it, and changing it would change later answers.
TEST_F(SelectorFileLoaded, HandsOutTheSameStoredList) {
    std::vector<std::string> calls;
    RecordingProjectInfo info(EPROJECT_BUILDING, ESPEC_CIVIL, calls);
    RecordingOwner owner(&info, calls);
    OrderList* first = nullptr;
    OrderList* second = nullptr;
    config_->GetFindOrder(u"清单", &owner, first);
    config_->GetFindOrder(u"清单", &owner, second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

// Holds just the one selector that the probes below ask for, 建筑工程.土建 under 清单.
constexpr const char* kSmallFile = R"(<检索顺序>
  <类型 Type="清单"><选择 Name="建筑工程.土建"><库 Name="清单一"/></选择></类型>
</检索顺序>)";

struct SourceCase {
    const char* label;
    const char* relativePath;  // where the file is written
    const char* content;
    // Override of the path-table entry, relative to the folder; "" for an
    // empty entry; null keeps the default.
    const char* pathOverride;
    bool found;
};

class FindOrderSource : public testing::TestWithParam<SourceCase> {};

// Only the presence of a list is checked, since the selection itself is covered by the look-up
// suite.
TEST_P(FindOrderSource, ReadsOnlyTheFileTheTableNames) {
    const SourceCase& c = GetParam();
    TempDir folder;
    folder.Write(c.relativePath, c.content);
    auto config = LoadHosted<CKaFindOrderConfig>(
        folder.path(), OverrideOf(kasys::loading::kFindOrderKey, folder.path(), c.pathOverride));
    EXPECT_EQ(FindOrder(*config, u"清单", EPROJECT_BUILDING, ESPEC_CIVIL).has_value(), c.found);
}

// The empty path must load nothing although a good file lies at the default location, so there is
// no fallback. PathOfAFolder names the folder that writing the file created, so the path exists
// but is not a file. The malformed content breaks off inside an attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindOrderSource,
    testing::Values(SourceCase{"DefaultPath", kOrderFile, kSmallFile, nullptr, true},
                    SourceCase{"PathUsedAsGiven", "其他/检索.xml", kSmallFile, "其他/检索.xml",
                               true},
                    SourceCase{"EmptyPathLoadsNothing", kOrderFile, kSmallFile, "", false},
                    SourceCase{"MissingFile", "其他/检索.xml", kSmallFile, nullptr, false},
                    SourceCase{"PathOfAFolder", "其他/检索.xml", kSmallFile, "其他", false},
                    SourceCase{"EmptyFile", kOrderFile, "", nullptr, false},
                    SourceCase{"MalformedFile", kOrderFile,
                               "<检索顺序><类型 Type=\"清单\"><选择 Name=", nullptr, false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

// Without a host there is no path to read, so a look-up that would succeed with the small file
// must leave the pointer alone.
TEST(FindOrderWithoutHost, LoadsNothing) {
    CKaFindOrderConfig config(HostedContext());
    config.Load();
    EXPECT_EQ(FindOrder(config, u"清单", EPROJECT_BUILDING, ESPEC_CIVIL), std::nullopt);
}

}  // namespace
}  // namespace kasys::test
