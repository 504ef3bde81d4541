/*
 * Checks the two unit tables of CKaStandardUnitCfg, which are read from one file but applied
 * differently. ConvertUnit replaces old names wherever they occur inside a text, and
 * ConvertAmountLevelUnit looks up the whole unit after upper-casing it; both change their argument
 * in place. When names overlap, the result depends on the order in which the table enumerates its
 * entries, so those expectations are computed with a model of that order. The remaining tests
 * cover a missing set, the place of the file and loads that find nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/CKaStandardUnitCfg.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"
#include "tests/config/QkOrderModel.h"

namespace kasys::test {
namespace {

// The folder part can be overridden, as the source cases do; the file name stays the same.
constexpr const char* kUnitFile = "基本配置/标准单位转换配置.xml";

// Entries of one set: "oldUnitName", "newUnitName", as XML attribute text.
using UnitEntries = std::vector<std::pair<std::string, std::string>>;

// Names go into the attributes unescaped, so a case can pass a character reference such as "&#9;"
// and let the parser turn it into a tab.
std::string EntriesXml(const UnitEntries& entries) {
    std::string xml;
    for (const auto& [oldName, newName] : entries)
        xml += "<单位 oldUnitName=\"" + oldName + "\" newUnitName=\"" + newName + "\"/>";
    return xml;
}

// Both set elements are written even when they have no entries. Tests of an absent set write their
// XML by hand.
std::string UnitFile(const UnitEntries& convertSet, const UnitEntries& amountLevelSet) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><单位转换><ConvertSet>" +
           EntriesXml(convertSet) + "</ConvertSet><AmountLevelSet>" + EntriesXml(amountLevelSet) +
           "</AmountLevelSet></单位转换>";
}

// Can be called again on the same folder with other content, as EachSetIsReadOnItsOwn does.
std::unique_ptr<CKaStandardUnitCfg> LoadUnits(TempDir& folder, const std::string& content) {
    folder.Write(kUnitFile, content);
    return LoadHosted<CKaStandardUnitCfg>(folder.path());
}

// The entries are XML text in UTF-8, while text and result are the UTF-16 strings before and after
// the call.
struct ConvertCase {
    const char* label;
    UnitEntries convertSet;
    const char16_t* text;
    const char16_t* result;
};

class ConvertUnit : public testing::TestWithParam<ConvertCase> {};

// The amount set is left empty, so a change in the text can only come from the convert set.
TEST_P(ConvertUnit, ReplacesTheOldNamesInsideTheText) {
    const ConvertCase& c = GetParam();
    TempDir folder;
    auto config = LoadUnits(folder, UnitFile(c.convertSet, {}));
    CString text = c.text;
    config->ConvertUnit(text);
    EXPECT_EQ(text, c.result);
}

// An old name is a comma-separated list, and each trimmed piece becomes an entry of its own: " 平方米
// , 平米 " gives two names for "m2". New names are taken as written, blanks included, and an empty
// one deletes the old name, so "5个3只" becomes "53". No name in a case contains another or appears
// in a new name of a different entry, so the enumeration order does not affect these results.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertUnit,
    testing::Values(
        ConvertCase{
            "ThreeNamesToOne", {{"平方米,平米,㎡", "m2"}}, u"5平方米+3平米+2㎡", u"5m2+3m2+2m2"},
        ConvertCase{
            "BlanksAroundCommasTrimmed", {{" 平方米 , 平米 ", "m2"}}, u"1平米 2平方米", u"1m2 2m2"},
        ConvertCase{"BlankIsNoPartOfTheName", {{"平方米 , 平米", "m2"}}, u"平米 ", u"m2 "},
        ConvertCase{"TabAndLineFeedTrimmed", {{"&#9;吨&#10;,公斤", "t"}}, u"3吨", u"3t"},
        ConvertCase{"BlankInsideNameKept",
                    {{"综合 工日", "工日"}},
                    u"综合工日|综合 工日",
                    u"综合工日|工日"},
        ConvertCase{
            "TrailingCommasSkipped", {{"公斤, 千克,,", "kg"}}, u"1公斤2千克,,", u"1kg2kg,,"},
        ConvertCase{"NoComma", {{"立方米", "m3"}}, u"2立方米", u"2m3"},
        ConvertCase{"OnlyCommasAndBlanksAddNothing", {{" , ,,", "X"}}, u" , ,,", u" , ,,"},
        ConvertCase{"EveryOccurrence", {{"吨", "t"}}, u"3吨/5吨", u"3t/5t"},
        ConvertCase{"NewNameHoldingTheOld", {{"米", "延长米"}}, u"3米,4米", u"3延长米,4延长米"},
        ConvertCase{"EmptyNewNameDeletes", {{"个,只", ""}}, u"5个3只", u"53"},
        ConvertCase{"NewNameNotTrimmed", {{"吨", " t "}}, u"1吨", u"1 t "},
        ConvertCase{"LaterEntryOfSameName", {{"吨", "t"}, {"公斤, 吨", "T"}}, u"吨", u"T"},
        ConvertCase{"EmptyText", {{"吨", "t"}}, u"", u""},
        ConvertCase{"NoOccurrence", {{"吨", "t"}}, u"台班", u"台班"},
        ConvertCase{"CaseSensitive", {{"M2", "m2"}}, u"3m2", u"3m2"}),
    [](const testing::TestParamInfo<ConvertCase>& info) { return info.param.label; });

// Entries whose names overlap: the result depends on the order in which the
// table enumerates them, which the expected text is worked out from.
struct OrderCase {
    // The label must be unique in its suite, since it becomes the test name.
    const char* label;
    std::vector<std::pair<std::u16string, std::u16string>> convertSet;  // single names
    std::u16string text;
};

// A plain replacement that goes from left to right once. The name to replace must not be empty,
// because an empty one is found at every position and the loop would not end.
std::u16string ReplaceAll(std::u16string text, const std::u16string& from,
                          const std::u16string& to) {
    // The search goes on behind the inserted text. With 米 replaced by 延长米 it would otherwise find
    // the 米 it has just inserted, again and again.
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Works out the expected text without the object under test: the names are put into the table's
// order by QkEnumerationOrder, then each replacement runs on the result of the one before. The
// names of a case must differ, because the pairs are found again by name.
std::u16string ConvertedInEnumerationOrder(const OrderCase& c) {
    std::vector<std::u16string> names;
    for (const auto& entry : c.convertSet)
        names.push_back(entry.first);
    std::u16string text = c.text;
    for (const std::u16string& name : QkEnumerationOrder(names)) {
        // The ordering returns names alone, so the new name is looked up in the case again.
        for (const auto& [oldName, newName] : c.convertSet) {
            if (oldName == name)
                text = ReplaceAll(text, oldName, newName);
        }
    }
    return text;
}

class ConvertUnitOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ConvertUnitOrder, AppliesEntriesInEnumerationOrder) {
    const OrderCase& c = GetParam();
    UnitEntries entries;
    // The cases hold UTF-16 for the model, and the file needs the same names in UTF-8.
    for (const auto& [oldName, newName] : c.convertSet)
        entries.emplace_back(CString(oldName).ToUtf8(), CString(newName).ToUtf8());
    TempDir folder;
    auto config = LoadUnits(folder, UnitFile(entries, {}));
    CString text = c.text;
    config->ConvertUnit(text);
    // Compared with the computed text and not with a literal, so the case table need not state the
    // outcome.
    EXPECT_EQ(text.str(), ConvertedInEnumerationOrder(c));
}

// Order decides each result. For "10平方米", replacing 米 first gives "10平方m", where 平方米 no longer
// occurs; the other way round it would be "10m2". For "AB BC CD", going from AB to CD would give
// "x x x", and going backwards "BC CD x".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertUnitOrder,
    testing::Values(
        // The shorter name comes first and destroys the longer one's occurrence.
        OrderCase{"ShortNameFirst", {{u"平方米", u"m2"}, {u"米", u"m"}}, u"10平方米"},
        // The longer name comes first, as in the document.
        OrderCase{"LongNameFirst", {{u"立方米", u"m3"}, {u"方", u"m3"}}, u"5立方米"},
        // A name inserted by one entry is rewritten by a later one.
        OrderCase{"InsertedNameRewritten", {{u"平方米", u"m2"}, {u"㎡", u"平方米"}}, u"2㎡"},
        OrderCase{"OneBucket", {{u"AB", u"BC"}, {u"BC", u"CD"}, {u"CD", u"x"}}, u"AB BC CD"}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.label; });

// Where result equals unit, the case expects no entry to be found.
struct AmountCase {
    const char* label;
    const char16_t* unit;
    const char16_t* result;
};

// The table is loaded once for the suite, and the tests only convert strings of their own.
class AmountLevel
    : public SharedConfigSuite<CKaStandardUnitCfg, testing::TestWithParam<AmountCase>> {
protected:
    static void SetUpTestSuite() {
        // The entries are chosen to fail or collide: one in lower case, one with a comma, one with
        // an empty name, one with blanks around it and "T" given twice. The unit 吨 is in both sets
        // with different new names, so a result shows which set was used.
        LoadShared(kUnitFile, UnitFile({{"吨", "t"}}, {{"10M3", "10m3"},
                                                       {"100m2", "百平方米"},
                                                       {"10M,100M", "逗号"},
                                                       {"", "空"},
                                                       {" KM ", "公里"},
                                                       {"T", "吨"},
                                                       {"T", "公吨"},
                                                       {"吨", "公吨"}}));
    }
};

// The upper-cased form serves the lookup only. "kM" searches for "KM", which is stored with blanks
// around it, so it is not found and comes back as "kM".
TEST_P(AmountLevel, TranslatesTheUpperCasedWholeUnit) {
    CString unit = GetParam().unit;
    config_->ConvertAmountLevelUnit(unit);
    EXPECT_EQ(unit, GetParam().result);
}

// A comma does not split names in this set: "10m,100m" is looked up as "10M,100M" and gives 逗号,
// while "10M" alone finds nothing. "t" becomes "T", and the later of its two entries wins with 公吨.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountLevel,
    testing::Values(AmountCase{"UpperCaseInput", u"10M3", u"10m3"},
                    AmountCase{"LowerCaseInputUpperCased", u"10m3", u"10m3"},
                    AmountCase{"MixedCaseInput", u"kM", u"kM"},
                    AmountCase{"LowerCaseEntryNeverFound", u"100m2", u"100m2"},
                    AmountCase{"LowerCaseEntryNotFoundByUpper", u"100M2", u"100M2"},
                    AmountCase{"CommaIsPartOfTheName", u"10m,100m", u"逗号"},
                    AmountCase{"OnePieceOfCommaNameNotFound", u"10M", u"10M"},
                    AmountCase{"BlanksKept", u" km ", u"公里"},
                    AmountCase{"LaterEntryOfSameName", u"t", u"公吨"},
                    AmountCase{"ChineseUnit", u"吨", u"公吨"},
                    AmountCase{"EmptyNameStored", u"", u"空"},
                    AmountCase{"NotInTable", u"台班", u"台班"},
                    AmountCase{"ConvertSetNotUsed", u"公斤", u"公斤"}),
    [](const testing::TestParamInfo<AmountCase>& info) { return info.param.label; });

// Uses the fixture without a parameter, so GetParam must not be called here. "10M3" is only in the
// amount set and stays, and 吨 becomes "t" from the convert set, not 公吨.
TEST_F(AmountLevel, ConvertUnitDoesNotUseTheAmountLevelSet) {
    CString text = u"10M3吨";
    config_->ConvertUnit(text);
    EXPECT_EQ(text, u"10M3t");
}

// Either set may be missing; the other is still read.
TEST(StandardUnitSets, EachSetIsReadOnItsOwn) {
    TempDir folder;
    auto amountOnly = LoadUnits(
        folder,
        R"(<单位转换><AmountLevelSet><单位 oldUnitName="10M3" newUnitName="10m3"/></AmountLevelSet></单位转换>)");
    // The same string goes through both calls. The first must leave it alone, or the second would
    // no longer find "10M3".
    CString text = u"10M3";
    amountOnly->ConvertUnit(text);
    EXPECT_EQ(text, u"10M3");
    amountOnly->ConvertAmountLevelUnit(text);
    EXPECT_EQ(text, u"10m3");

    // Written to the same path as before; the first object is not used after this.
    auto convertOnly = LoadUnits(
        folder,
        R"(<单位转换><ConvertSet><单位 oldUnitName="10M3" newUnitName="10m3"/></ConvertSet></单位转换>)");
    CString unit = u"10M3";
    convertOnly->ConvertAmountLevelUnit(unit);
    EXPECT_EQ(unit, u"10M3");
    convertOnly->ConvertUnit(unit);
    EXPECT_EQ(unit, u"10m3");
}

// The type is local to this file through the unnamed namespace. A single flag is enough, because
// both sets are expected to load together or not at all.
struct SourceCase {
    const char* label;
    const char* relativePath;  // null: no file at all
    const char* content;
    // Override of "基本配置", relative to the folder; null keeps the default.
    const char* folderOverride;
    bool loaded;
};

class StandardUnitSource : public testing::TestWithParam<SourceCase> {};

TEST_P(StandardUnitSource, ReadsTheFileBesideTheFolderText) {
    const SourceCase& c = GetParam();
    TempDir folder;
    // Without a path nothing is written, and the content is null as well, so it must not be used.
    if (c.relativePath)
        folder.Write(c.relativePath, c.content);
    auto config = LoadHosted<CKaStandardUnitCfg>(
        folder.path(),
        OverrideOf(kasys::loading::kBasicConfigKey, folder.path(), c.folderOverride));
    // The two sets map in opposite directions, 吨 to "t" and "t" to 吨, so each call shows its own
    // set at work. When nothing was loaded, both strings stay as they were.
    CString text = u"3吨";
    config->ConvertUnit(text);
    EXPECT_EQ(text, c.loaded ? u"3t" : u"3吨");
    CString unit = u"t";
    config->ConvertAmountLevelUnit(unit);
    EXPECT_EQ(unit, c.loaded ? u"吨" : u"t");
}

// Adjacent literals are joined into one document. The amount entry is stored as "T" because the
// lookup upper-cases its input.
constexpr const char* kOneEach =
    R"(<单位转换><ConvertSet><单位 oldUnitName="吨" newUnitName="t"/></ConvertSet>)"
    R"(<AmountLevelSet><单位 oldUnitName="T" newUnitName="吨"/></AmountLevelSet></单位转换>)";

// The override texts hold their own slash or prefix, as the file name follows them directly. In
// "MalformedFile" the 单位 element is never closed, and its entry is not applied although its
// attributes are complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardUnitSource,
    testing::Values(
        SourceCase{"DefaultFolder", kUnitFile, kOneEach, nullptr, true},
        SourceCase{"OverriddenFolder", "其他配置/标准单位转换配置.xml", kOneEach, "其他配置/",
                   true},
        // The file name is joined to the folder text with nothing between.
        SourceCase{"NameAppendedDirectly", "其他配置/前缀标准单位转换配置.xml", kOneEach,
                   "其他配置/前缀", true},
        SourceCase{"MissingFile", nullptr, nullptr, nullptr, false},
        SourceCase{"EmptyFile", kUnitFile, "", nullptr, false},
        SourceCase{
            "MalformedFile", kUnitFile,
            R"(<单位转换><ConvertSet><单位 oldUnitName="吨" newUnitName="t"></ConvertSet></单位转换>)",
            nullptr, false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

// The test writes nothing itself, so the folder can only appear while the object is loaded.
TEST(StandardUnitMissingFile, ItsFolderIsCreatedButNotTheFile) {
    TempDir folder;
    auto config = LoadHosted<CKaStandardUnitCfg>(folder.path());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "基本配置"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / kUnitFile));
}

// With a context that has no host, Load must return without an entry, and conversion then leaves
// the text unchanged.
TEST(StandardUnitWithoutHost, LoadsNothing) {
    CKaStandardUnitCfg config(HostedContext());
    config.Load();
    CString text = u"3吨";
    config.ConvertUnit(text);
    EXPECT_EQ(text, u"3吨");
}

}  // namespace
}  // namespace kasys::test
