// What a loader reports agrees with what its object answers: a row reported
// as ignored is absent from the answers, a value reported as replaced answers
// with the later value, an entry reported as never matching is never matched.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CColToFieldConfig.h"
#include "config/CDefaultResLibConfig.h"
#include "config/CKaStandardUnitCfg.h"
#include "config/CKaStdRatHeadConfig.h"
#include "config/CRelateConfig.h"
#include "config/CRemeberPathConfig.h"
#include "config/CSortConfig.h"
#include "config/CUnitConfig.h"
#include "host/ProjectObjects.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

using testing::ElementsAre;

// A configuration root with one file, loaded as the check loads it.
template <class Config>
struct Reported {
    Reported(const std::string& file, const std::string& content) {
        folder.Write(file, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + content);
        // The file has to be on disk before this call, because the reports reach the sink and the
        // answers are fixed while the object loads.
        config = LoadReported<Config>(folder.path(), sink);
    }

    // Members are destroyed in reverse order, so the configuration goes first, while the sink and
    // the folder it was loaded with still exist.
    TempDir folder;
    RecordingSink sink;
    std::unique_ptr<Config> config;
};

// A project whose specialty is chosen by the test. The other answers are constants, so the
// specialty is the one thing by which two such projects can differ.
class FixedSpecialty : public IProjectInfo {
public:
    explicit FixedSpecialty(ESpecType spec) : spec_(spec) {}
    const char16_t* GetProjectName() override { return u""; }
    EProjectType GetProjectType() override { return EPROJECT_UNKNOWN; }
    ESpecType GetSpecType() override { return spec_; }

private:
    ESpecType spec_;
};

// The nameless group comes before the named one, so its unit "不可达" would show up in the list if
// its rows were kept. The query names no group and still gets only "m".
TEST(ReportedAnswers, UnitRowsOfAGroupReportedIgnoredAreInNoList) {
    Reported<CUnitConfig> loaded("基本配置/单位下拉菜单配置.xml",
                                 "<单位>\n"
                                 "  <组><单位 Name=\"不可达\"/></组>\n"
                                 "  <组 Name=\"默认\"><单位 Name=\"m\"/></组>\n"
                                 "</单位>");
    EXPECT_THAT(loaded.sink.Messages(), ElementsAre("<组> without \"Name\": its rows are ignored"));
    EXPECT_EQ(loaded.sink.reports[0].line, 3);
    CSimpleArray<CString> units;
    ASSERT_TRUE(loaded.config->GetUnitList(units, u""));
    // A fatal check, because the next line indexes the first element.
    ASSERT_EQ(units.GetSize(), 1);
    EXPECT_EQ(units[0], u"m");
}

TEST(ReportedAnswers, ColumnReportedReplacedAnswersWithTheLaterField) {
    Reported<CColToFieldConfig> loaded("基本配置/列名属性名对应配置.xml",
                                       "<映射>\n"
                                       "  <类 Type=\"材料\">\n"
                                       "    <列 Col=\"名称\" Field=\"Name\"/>\n"
                                       "    <列 Col=\"名称\" Field=\"Title\"/>\n"
                                       "  </类>\n"
                                       "</映射>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("key \"名称\" repeats line 4; its value replaces the earlier one"));
    EXPECT_EQ(loaded.sink.reports[0].line, 5);
    CString name = u"名称";
    // ColToField overwrites its argument with the field, so "名称" goes in and "Title" comes out.
    // Had the first row been kept, it would be "Name".
    ASSERT_TRUE(loaded.config->ColToField(name, u"材料", false));
    EXPECT_EQ(name, u"Title");
}

// A code is cut to two characters before it is compared. "A10-001" becomes "A1", which differs
// from the stored "A10", while "B1-001" becomes "B1" and matches.
TEST(ReportedAnswers, PrefixReportedNeverMatchingMatchesNoCode) {
    Reported<CKaStdRatHeadConfig> loaded(
        "基本配置/标准定额编号前缀.xml",
        "<前缀表><前缀 Name=\"A10\"/><前缀 Name=\"B1\"/></前缀表>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("prefix \"A10\" never matches: codes are judged by their first 2 "
                            "characters"));
    // "A1" is tried as well, to show that the long prefix is not shortened to two characters to
    // make it fit. The code is streamed as UTF-8 so that a failure prints readable text.
    for (const char16_t* code : {u"A10", u"A10-001", u"A1"})
        EXPECT_FALSE(loaded.config->IsStdRatCode(code)) << CString(code).ToUtf8();
    // The valid prefix in the same table still works, so the refusals above do not come from a
    // table that failed to load.
    EXPECT_TRUE(loaded.config->IsStdRatCode(u"B1-001"));
}

// The unit is upper-cased before the lookup, so "m3" and "M3" both search for "M3" and miss the
// entry stored as "m3". A unit that is not found keeps the text it came with.
TEST(ReportedAnswers, AmountLevelReportedNeverMatchingIsNeverApplied) {
    Reported<CKaStandardUnitCfg> loaded("基本配置/标准单位转换配置.xml",
                                        "<转换>\n"
                                        "  <AmountLevelSet>\n"
                                        "    <项 oldUnitName=\"m3\" newUnitName=\"立方米\"/>\n"
                                        "    <项 oldUnitName=\"T\" newUnitName=\"吨\"/>\n"
                                        "  </AmountLevelSet>\n"
                                        "</转换>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("\"m3\" has lower-case letters: it never matches"));
    for (const char16_t* written : {u"m3", u"M3"}) {
        CString unit = written;
        loaded.config->ConvertAmountLevelUnit(unit);
        EXPECT_EQ(unit, written);
    }
    // "t" is looked up as "T" and finds the second entry, which shows that the report about the
    // first one did not stop the reading of the set.
    CString unit = u"t";
    loaded.config->ConvertAmountLevelUnit(unit);
    EXPECT_EQ(unit, u"吨");
}

// The query repeats the type text of the row itself, so the empty answer shows that the row was
// dropped and not stored under its unknown type.
TEST(ReportedAnswers, LibrariesOfAnUnknownResourceTypeAreNeverAnswered) {
    Reported<CDefaultResLibConfig> loaded(
        "基本配置/默认资源库配置.xml",
        "<库>\n"
        "  <类型 Type=\"钢材\"><项 Key=\"土建\" ResLib=\"甲\"/></类型>\n"
        "</库>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("unknown resource type \"钢材\": its rows are ignored"));
    FixedSpecialty project(ESPEC_CIVIL);
    EXPECT_EQ(loaded.config->GetDefaultResLib(u"钢材", &project), u"");
}

// Each doubled backslash in the literals is a single one in the file and in the expected path.
TEST(ReportedAnswers, RememberedPathReportedReplacedAnswersWithTheLaterValue) {
    Reported<CRemeberPathConfig> loaded("基本配置/记忆路径配置.xml",
                                        "<root>\n"
                                        "  <Item Name=\"导出\" Value=\"D:\\旧\"/>\n"
                                        "  <Item Name=\"导出\" Value=\"D:\\新\"/>\n"
                                        "</root>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("key \"导出\" repeats line 3; its value replaces the earlier one"));
    EXPECT_EQ(loaded.config->GetRememberedPath(u"导出"), u"D:\\新");
}

// The later rule replaces the whole list. The first rule holds two names and the second one, so a
// size of 1 rules out that the lists were joined.
TEST(ReportedAnswers, SortRuleReportedReplacedAnswersWithTheLaterLists) {
    Reported<CSortConfig> loaded("基本配置/排序配置.xml",
                                 "<排序>\n"
                                 "  <SortOrder>\n"
                                 "    <规则 关键字=\"表\" 材料=\"甲;乙\"/>\n"
                                 "    <规则 关键字=\"表\" 材料=\"丙\"/>\n"
                                 "  </SortOrder>\n"
                                 "</排序>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("key \"表\" repeats line 4; its value replaces the earlier one"));
    const SortOrderItem* item = loaded.config->GetSortOrderItem(u"表");
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Type2Order.GetSize(), 1);
    EXPECT_EQ(item->Type2Order[0], u"丙");
}

// Both rules are incomplete, each on another side, and the reports come in document order. The
// queries put an empty name where the rule has none, which would succeed if the rule had been
// stored with an empty library.
TEST(ReportedAnswers, RelatedRuleReportedIgnoredRelatesNothing) {
    Reported<CRelateConfig> loaded("基本配置/关联库规则配置.xml",
                                   "<规则表>\n"
                                   "  <规则 DesLib=\"乙\"/>\n"
                                   "  <规则 ResLib=\"甲\" DesLib=\";;\"/>\n"
                                   "</规则表>");
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("<规则> without \"ResLib\": ignored",
                            "<规则> names no library in \"DesLib\": ignored"));
    EXPECT_FALSE(loaded.config->IsRelated(u"", u"乙"));
    EXPECT_FALSE(loaded.config->IsRelated(u"甲", u""));
}

// The units of the group "默认", or nothing when there is no such group.
std::vector<CString> DefaultUnits(CUnitConfig& config) {
    // Copied to a standard vector for ElementsAre. A missing group gives an empty vector, so the
    // caller's matcher fails; a fatal assertion is not possible in a function that returns a
    // value.
    CSimpleArray<CString> units;
    if (!config.GetUnitList(units, u"默认"))
        return {};
    std::vector<CString> listed;
    for (int i = 0; i < units.GetSize(); ++i)
        listed.push_back(units[i]);
    return listed;
}

// The check warns about what is not well-formed XML 1.0, and the units are
// those that the parser reads, as in a load without a sink: the first of
// repeated attributes, entities as written, a value up to "&#0;", the first
// root element.
TEST(ReportedAnswers, UnitsOfAFileThatIsNotWellFormedAreReadAsWithoutASink) {
    const std::string file = "基本配置/单位下拉菜单配置.xml";
    // One fault per expected message, in the order of the messages. The name "常用" occurs twice, as
    // the repeated attribute and in the second root, and neither place may create a group.
    const std::string content =
        "<单位>\n"
        "  <组 Name=\"默认\" Name=\"常用\">\n"
        "    <单位 Name=\"m&sup2;\"/>\n"
        "    <单位 Name=\"R&D\"/>\n"
        "    <单位 Name=\"kg&#0;g\"/>\n"
        "  </组>\n"
        "</单位>\n"
        "<单位><组 Name=\"常用\"><单位 Name=\"t\"/></组></单位>";
    Reported<CUnitConfig> loaded(file, content);
    EXPECT_THAT(loaded.sink.Messages(),
                ElementsAre("attribute \"Name\" repeats one earlier in the tag: the first is read",
                            "undefined entity \"&sup2;\" is kept as written",
                            "bare \"&\" in an attribute value",
                            "control character U+0000 is not allowed in XML 1.0: the value ends "
                            "before it",
                            "second root element <单位>: the loaders read the first"));
    TempDir folder;
    // Written without the XML declaration that Reported puts in front, the only difference between
    // the two files.
    folder.Write(file, content);
    auto unreported = LoadHosted<CUnitConfig>(folder.path());

    // Both objects must give the same three units. In "kg&#0;g" the value ends at the null
    // character, which leaves "kg".
    for (CUnitConfig* config : {loaded.config.get(), unreported.get()}) {
        EXPECT_THAT(DefaultUnits(*config), ElementsAre(u"m&sup2;", u"R&D", u"kg"));
        CSimpleArray<CString> units;
        EXPECT_FALSE(config->GetUnitList(units, u"常用"));
    }
}

// The same two rows as in the column test above, but loaded with no sink, so replacing the earlier
// value cannot depend on somebody listening.
TEST(ReportedAnswers, AnObjectLoadedWithoutASinkAnswersAlike) {
    TempDir folder;
    folder.Write("基本配置/列名属性名对应配置.xml",
                 "<映射><类 Type=\"材料\"><列 Col=\"名称\" Field=\"Name\"/>"
                 "<列 Col=\"名称\" Field=\"Title\"/></类></映射>");
    auto config = LoadHosted<CColToFieldConfig>(folder.path());
    CString name = u"名称";
    ASSERT_TRUE(config->ColToField(name, u"材料", false));
    EXPECT_EQ(name, u"Title");
}

}  // namespace
}  // namespace kasys::test
