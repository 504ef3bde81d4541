/*
 * Checks how column texts are read from the XML column file and found again by type and keyword.
 * Most tests write a file into a temporary folder, load a CListColumnConfig under a host and
 * compare what GetColumnConfig returns. The outcomes kept apart are a text found, an empty text
 * when the file is unusable or no host exists, and an exception when the host names a folder
 * without the file. The last test goes through the service, where a failed request must leave a
 * later one able to succeed.
 */
#include <gtest/gtest.h>

#include <loom/Exception.h>

#include <filesystem>
#include <string>

#include "config/CListColumnConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/HostFixture.h"

namespace kasys::test {
namespace {

// Where the file lies below the host folder when no path is overridden.
constexpr const char* kColumnFile = "界面配置/标准配置/列配置/工程量.xml";
// The same tail as it appears in the error text. It starts with a backslash because it is appended
// directly to the folder text.
constexpr const char16_t* kRelativePart = u"\\标准配置\\列配置\\工程量.xml";

// The irregular entries each serve a case further down: a module before ShowConfig, a repeated
// keyword, a repeated type, a module without a type, an element one level too deep and a second
// ShowConfig.
constexpr const char* kColumns = R"(<?xml version="1.0" encoding="utf-8"?>
<列配置>
  <模块 类型="ShowConfig之前"><列表 关键字="清单" 列配置="不读"/></模块>
  <ShowConfig>
    <模块 类型="分部分项">
      <列表 关键字="清单" 列配置=" 序号,50; 项目名称,200 "/>
      <列表 关键字="定额" 列配置="旧定额列"/>
      <列表 关键字="定额" 列配置="新定额列"/>
    </模块>
    <模块 类型="措施项目">
      <列表 关键字="清单" 列配置="被替换"/>
    </模块>
    <模块 类型="措施项目">
      <列表 关键字="定额" 列配置="措施定额列"/>
    </模块>
    <模块>
      <列表 列配置="无类型无关键字"/>
      <列表 关键字="无配置"/>
    </模块>
    <任意 类型="深层">
      <任意 关键字="外" 列配置="外层"><列表 关键字="内" 列配置="内层"/></任意>
    </任意>
  </ShowConfig>
  <ShowConfig>
    <模块 类型="第二个"><列表 关键字="清单" 列配置="第二个ShowConfig"/></模块>
  </ShowConfig>
</列配置>
)";

struct ColumnCase {
    const char* label;
    const char16_t* type;
    const char16_t* keyword;
    const char16_t* config;
};

// The file is loaded once for the suite and the cases share the object, so a case may only read
// from it.
class ListColumns
    : public SharedConfigSuite<CListColumnConfig, testing::TestWithParam<ColumnCase>> {
protected:
    static void SetUpTestSuite() { LoadShared(kColumnFile, kColumns); }
};

TEST_P(ListColumns, ReturnsTheTextOfTypeAndKeyword) {
    EXPECT_EQ(config_->GetColumnConfig(GetParam().type, GetParam().keyword), GetParam().config);
}

// The two kinds of repetition behave differently. A repeated keyword inside one module takes the
// later text, so 定额 gives 新定额列. A repeated type discards the earlier module as a whole, so 措施项目 no
// longer knows 清单 although the second module never mentions it. Blanks count in both lookup names
// and are kept in the returned text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListColumns,
    testing::Values(ColumnCase{"TextKeptExactly", u"分部分项", u"清单", u" 序号,50; 项目名称,200 "},
                    ColumnCase{"LaterKeywordWins", u"分部分项", u"定额", u"新定额列"},
                    ColumnCase{"RepeatedTypeReplacesTable", u"措施项目", u"清单", u""},
                    ColumnCase{"SecondTableOfRepeatedType", u"措施项目", u"定额", u"措施定额列"},
                    ColumnCase{"EmptyTypeAndKeyword", u"", u"", u"无类型无关键字"},
                    ColumnCase{"EntryWithoutText", u"", u"无配置", u""},
                    ColumnCase{"ElementsOfAnyName", u"深层", u"外", u"外层"},
                    ColumnCase{"FourthLevelNotRead", u"深层", u"内", u""},
                    ColumnCase{"OnlyFirstShowConfig", u"第二个", u"清单", u""},
                    ColumnCase{"OutsideShowConfig", u"ShowConfig之前", u"清单", u""},
                    ColumnCase{"KeywordWithBlank", u"分部分项", u"清单 ", u""},
                    ColumnCase{"TypeWithBlank", u" 分部分项", u"清单", u""},
                    ColumnCase{"UnknownType", u"其他项目", u"清单", u""}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return info.param.label; });

// Files that are there but hold nothing usable: no error, nothing found.
struct UnusableCase {
    const char* label;
    const char* content;
};

// Each case needs a file of its own, so nothing is shared between them here.
class ListColumnsUnusable : public testing::TestWithParam<UnusableCase> {};

TEST_P(ListColumnsUnusable, LoadsNothingWithoutError) {
    TempDir folder;
    folder.Write(kColumnFile, GetParam().content);
    std::unique_ptr<CListColumnConfig> config;
    // An assertion rather than an expectation, because the pointer is used on the next line and
    // would be null after a throw.
    ASSERT_NO_THROW(config = LoadHosted<CListColumnConfig>(folder.path()));
    EXPECT_EQ(config->GetColumnConfig(u"分部分项", u"清单"), u"");
}

// The first two files hold a good entry in the wrong place: directly under the root, or with
// ShowConfig one level too deep. The malformed one lacks the end tag of 列表, and its otherwise
// readable entry must not be picked up.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListColumnsUnusable,
    testing::Values(
        UnusableCase{
            "NoShowConfig",
            R"(<列配置><模块 类型="分部分项"><列表 关键字="清单" 列配置="A"/></模块></列配置>)"},
        UnusableCase{
            "ShowConfigNotAtRoot",
            R"(<列配置><外><ShowConfig><模块 类型="分部分项"><列表 关键字="清单" 列配置="A"/></模块></ShowConfig></外></列配置>)"},
        UnusableCase{
            "Malformed",
            R"(<列配置><ShowConfig><模块 类型="分部分项"><列表 关键字="清单" 列配置="A"></模块></ShowConfig></列配置>)"},
        UnusableCase{"Empty", ""}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.label; });

// The smallest file that gives a result, used where the path is under test and not the content.
constexpr const char* kOneEntry =
    R"(<列配置><ShowConfig><模块 类型="分部分项"><列表 关键字="清单" 列配置="A"/></模块></ShowConfig></列配置>)";

// The folder is 界面 and not the default 界面配置, so finding the text proves that the override was
// followed.
TEST(ListColumnsPath, FolderTextJoinedWithABackslash) {
    TempDir folder;
    folder.Write("界面/标准配置/列配置/工程量.xml", kOneEntry);
    // A folder text that ends in a separator gives a doubled one, which is harmless.
    for (const char* override : {"界面", "界面/"}) {
        auto config = LoadHosted<CListColumnConfig>(
            folder.path(),
            {{kasys::loading::kInterfaceConfigKey, (folder.path() / override).string()}});
        EXPECT_EQ(config->GetColumnConfig(u"分部分项", u"清单"), u"A") << override;
    }
}

// Builds the full expected message: the fixed text, the folder as the host was given it, then the
// relative part with its backslashes.
CString MissingMessage(const std::filesystem::path& interfaceFolder) {
    return u"找不到列配置文件" + CString::FromUtf8(interfaceFolder.string()) + kRelativePart;
}

TEST(ListColumnsPath, MissingFileThrowsWithThePath) {
    TempDir folder;
    const std::filesystem::path interfaceFolder = folder.path() / "界面";
    // Caught by hand because the message and the absence of a detail are checked as well as the
    // type.
    try {
        LoadHosted<CListColumnConfig>(
            folder.path(), {{kasys::loading::kInterfaceConfigKey, interfaceFolder.string()}});
        FAIL() << "no exception";
    } catch (const loom::Exception& error) {
        EXPECT_EQ(error.GetMessage(), MissingMessage(interfaceFolder));
        EXPECT_FALSE(error.HasDetail());
    }
}

// Without a host there is no folder to look in. That counts as nothing to load, unlike the missing
// file above, which throws.
TEST(ListColumnsWithoutHost, LoadsNothingWithoutError) {
    CListColumnConfig config(HostedContext());
    EXPECT_NO_THROW(config.Load());
    EXPECT_EQ(config.GetColumnConfig(u"", u""), u"");
}

// Through the service: each request fails while the file is missing, the lock
// is free afterwards, and the first request after the file appears succeeds.
TEST(ListColumnsService, ErrorThenRetryThroughTheAccessor) {
    TempDir folder;
    folder.Write("基本配置/列名属性名对应配置.xml",
                 R"(<映射><类型 Type="其他"><列 Col="编码" Field="Code"/></类型></映射>)");
    HostFixture host(folder.path());
    const std::filesystem::path interfaceFolder = folder.path() / "界面";
    host.SetPath(kasys::loading::kInterfaceConfigKey, interfaceFolder.string());
    IKaSysConfigService& service = host.Service();
    // The second round shows that the first failure was not remembered as a finished load. It
    // would also hang if the lock were still held.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            service.GetListColumnConfig();
            ADD_FAILURE() << "no exception at attempt " << attempt;
        } catch (const loom::Exception& error) {
            EXPECT_EQ(error.GetMessage(), MissingMessage(interfaceFolder));
        }
    }
    // A different configuration of the same service must still load after the failures.
    IColToFieldConfig* other = service.GetColToFieldConfig();
    ASSERT_NE(other, nullptr);
    CString name = u"编码";
    EXPECT_TRUE(other->ColToField(name, u"", false));

    // The same service is kept, so the next request has to try the load again and not repeat the
    // earlier error.
    folder.Write("界面/标准配置/列配置/工程量.xml", kOneEntry);
    IListColumnConfig* config = service.GetListColumnConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetColumnConfig(u"分部分项", u"清单"), u"A");
    // After a success the object is kept, and a further request returns the same pointer.
    EXPECT_EQ(service.GetListColumnConfig(), config);
}

}  // namespace
}  // namespace kasys::test
