/*
 * Checks how CSortConfig turns its file into a resource order and into name lists found by
 * keyword. Nearly every test writes a small XML file to a temporary folder, loads an object from
 * it and compares the answers as plain integers or UTF-8 text; the keyword cases share one object
 * loaded once. The two parts follow different rules: the resource order keeps empty pieces and
 * splits at the half-width semicolon alone, while the lists drop empty pieces and convert
 * full-width characters. The last tests cover absent elements, unreadable files and a context
 * without a host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CSortConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"

namespace kasys::test {
namespace {

// Relative to the temporary folder; this is where the loader looks when no override is given.
constexpr const char* kSortFile = "基本配置/排序配置.xml";

using Texts = std::vector<std::string>;
using Types = std::vector<int>;

// Enumerators become integers so that the case tables can list numbers and a failure prints them.
Types ResourceOrder(CSortConfig& config) {
    CSimpleArray<EResourceType> order;
    config.GetResourceOrder(order);
    return Types(order.begin(), order.end());
}

Texts Utf8(const CSimpleArray<CString>& texts) {
    Texts utf8;
    for (const CString& text : texts)
        utf8.push_back(text.ToUtf8());
    return utf8;
}

// The caller owns the folder and passes it in, so it outlives this call. The file is written first
// because loading reads it at once.
std::unique_ptr<CSortConfig> LoadSortFile(TempDir& folder, const std::string& content) {
    folder.Write(kSortFile, content);
    return LoadHosted<CSortConfig>(folder.path());
}

// The text is placed in the attribute unescaped, so it must not hold a double quote, "<" or a bare
// "&".
std::string OrderFile(const std::string& order) {
    return "<排序配置><ResourceOrder order=\"" + order + "\"/></排序配置>";
}

// The expected numbers follow from the texts: 人工 1, 材料 2, 机械 3, 设备 4, 主材 5, 定额 6, 清单 7, and 0 for
// whatever is not one of these.
struct OrderCase {
    const char* label;
    const char* order;
    Types expected;
};

class SortResourceOrder : public testing::TestWithParam<OrderCase> {};

// Every piece counts, converted as written: empty and unknown texts give 0.
TEST_P(SortResourceOrder, ConvertsEveryPiece) {
    TempDir folder;
    auto config = LoadSortFile(folder, OrderFile(GetParam().order));
    EXPECT_EQ(ResourceOrder(*config), GetParam().expected);
}

// In "人工；材料;设备" the full-width semicolon does not split, so the first piece is the unknown text
// "人工；材料" and gives 0, then 设备 gives 4. A trailing separator adds a final 0, yet a wholly empty
// text gives no entry at all. The labels become test names, so they must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortResourceOrder,
    testing::Values(OrderCase{"InFileOrder", "机械;人工;清单", {3, 1, 7}},
                    OrderCase{"RepeatedTypeTwice", "材料;材料", {2, 2}},
                    OrderCase{"TrailingSeparator", "人工;材料;", {1, 2, 0}},
                    OrderCase{"EmptyPiecesKept", "人工;;定额", {1, 0, 6}},
                    OrderCase{"UnknownTextKept", "人工;钢筋;主材", {1, 0, 5}},
                    OrderCase{"FullWidthSemicolonNotSplit", "人工；材料;设备", {0, 4}},
                    OrderCase{"BlanksNotTrimmed", " 人工;材料", {0, 2}},
                    OrderCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.label; });

// The expected list leaves out the marker, which the test appends itself.
struct ListCase {
    const char* label;
    const char* text;
    Texts expected;
};

class SortTypeList : public testing::TestWithParam<ListCase> {};

// The same text on each of the three attributes, with a marker that tells the
// types apart.
TEST_P(SortTypeList, WidthConvertsSplitsAndDropsEmptyPieces) {
    // The marker follows an extra semicolon, so every text ends in an empty piece or a name before
    // it. "钢材;;水泥;" becomes "钢材;;水泥;;2" and gives 钢材, 水泥 and 2; an empty text becomes ";2" and
    // gives the marker alone.
    const std::string text = GetParam().text;
    TempDir folder;
    auto config = LoadSortFile(folder, "<排序配置><SortOrder><规则 关键字=\"K\" 材料=\"" + text +
                                           ";2\" 定额=\"" + text + ";6\" 清单=\"" + text +
                                           ";7\"/></SortOrder></排序配置>");
    const SortOrderItem* item = config->GetSortOrderItem(u"K");
    ASSERT_NE(item, nullptr);
    Texts expected = GetParam().expected;
    // Works on a copy, so a marker added for one attribute is not carried into the next
    // comparison.
    const auto withMarker = [&expected](const char* marker) {
        Texts texts = expected;
        texts.push_back(marker);
        return texts;
    };
    EXPECT_EQ(Utf8(item->Type2Order), withMarker("2"));
    EXPECT_EQ(Utf8(item->Type6Order), withMarker("6"));
    EXPECT_EQ(Utf8(item->Type7Order), withMarker("7"));
}

// Unlike in the resource order, "；" separates names here. Blanks stay in both cases: an
// ideographic space turns into an ordinary one and remains in front of 砂石.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortTypeList,
    testing::Values(ListCase{"InFileOrder", "钢材;水泥;木材", {"钢材", "水泥", "木材"}},
                    ListCase{"EmptyPiecesDropped", "钢材;;水泥;", {"钢材", "水泥"}},
                    ListCase{"FullWidthSemicolonSplits", "钢材；水泥；；", {"钢材", "水泥"}},
                    ListCase{"FullWidthLettersConverted", "ＡＢ；Ｃ－１", {"AB", "C-1"}},
                    ListCase{"IdeographicSpaceBecomesBlank", "　砂石", {" 砂石"}},
                    ListCase{"DuplicatesKept", "砖;瓦;砖", {"砖", "瓦", "砖"}},
                    ListCase{"BlanksNotTrimmed", " 砖 ; 瓦", {" 砖 ", " 瓦"}},
                    ListCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.label; });

// The declaration has to be the first thing in the file, so the raw string starts with it and not
// with a line break. The keyword "重复" appears twice with different attributes, which tells
// replacing a rule from merging it.
constexpr const char* kRules = R"(<?xml version="1.0" encoding="utf-8"?>
<排序配置>
  <SortOrder>
    <规则 关键字="重复" 材料="先材料" 清单="先清单"/>
    <规则 关键字="人材机" 材料="钢材" 定额="土方" 清单="010101"/>
    <规则 关键字="重复" 定额="后定额"/>
    <规则 材料="无关键字"/>
    <规则 关键字=" 人材机 " 材料="带空格"/>
    <规则 关键字="Rcj" 材料="大小写"/>
    <规则 关键字="全角ＫＷ" 材料="全角关键字"/>
    <规则 关键字="材料" 机械="不读" 人工="不读"/>
  </SortOrder>
</排序配置>
)";

// When found is false the three lists are not compared and stay empty.
struct KeywordCase {
    const char* label;
    const char16_t* keyword;
    bool found;
    Texts type2;
    Texts type6;
    Texts type7;
};

class SortKeyword : public SharedConfigSuite<CSortConfig, testing::TestWithParam<KeywordCase>> {
protected:
    // Runs once before the cases of the suite; they only query the shared object, so their order
    // does not matter.
    static void SetUpTestSuite() { LoadShared(kSortFile, kRules); }
};

TEST_P(SortKeyword, FindsTheRuleStoredUnderExactlyTheKeyword) {
    const KeywordCase& c = GetParam();
    const SortOrderItem* item = config_->GetSortOrderItem(c.keyword);
    // Presence is compared first. Past this line a null item is the expected result, and the early
    // return keeps it from being dereferenced.
    ASSERT_EQ(item != nullptr, c.found);
    if (!item)
        return;
    EXPECT_EQ(item->Keyword, CString(c.keyword));
    EXPECT_EQ(Utf8(item->Type2Order), c.type2);
    EXPECT_EQ(Utf8(item->Type6Order), c.type6);
    EXPECT_EQ(Utf8(item->Type7Order), c.type7);
}

// For "重复" the lists 先材料 and 先清单 of the first rule are gone and only 后定额 remains. The rule "材料" is
// found with three empty lists, because its attributes 机械 and 人工 are not read.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortKeyword,
    testing::Values(KeywordCase{"ListsByType", u"人材机", true, {"钢材"}, {"土方"}, {"010101"}},
                    KeywordCase{"LastRuleWinsWhole", u"重复", true, {}, {"后定额"}, {}},
                    KeywordCase{"NoKeywordIsTheEmptyKeyword", u"", true, {"无关键字"}, {}, {}},
                    KeywordCase{"BlanksAreKept", u" 人材机 ", true, {"带空格"}, {}, {}},
                    KeywordCase{
                        "KeywordNotWidthConverted", u"全角ＫＷ", true, {"全角关键字"}, {}, {}},
                    KeywordCase{"OtherTypesNotRead", u"材料", true, {}, {}, {}},
                    KeywordCase{"OtherLetterCase", u"RCJ", false, {}, {}, {}},
                    KeywordCase{"WidthConvertedKeywordNotFound", u"全角KW", false, {}, {}, {}},
                    KeywordCase{"Absent", u"措施项目", false, {}, {}, {}}),
    [](const testing::TestParamInfo<KeywordCase>& info) { return info.param.label; });

// The array is filled with fewer, as many and more entries than the two expected. With five held,
// overwriting from the front without clearing would leave three old ones behind.
TEST(SortConfig, ResourceOrderReplacesTheCallersContent) {
    TempDir folder;
    auto config = LoadSortFile(folder, OrderFile("人工;材料"));
    for (const std::size_t held : {0u, 1u, 2u, 5u}) {
        CSimpleArray<EResourceType> order;
        for (std::size_t i = 0; i < held; ++i)
            order.Add(ERESOURCE_BILL);
        config->GetResourceOrder(order);
        EXPECT_EQ(Types(order.begin(), order.end()), (Types{1, 2})) << held << " entries held";
    }
}

// Declared in an unnamed namespace, so other test files can have a type of the same name.
struct SourceCase {
    const char* label;
    const char* relativePath;
    const char* content;
    // Override of "排序配置", relative to the folder; null keeps the default.
    const char* pathOverride;
    Types order;
    bool ruleFound;
};

class SortSource : public testing::TestWithParam<SourceCase> {};

TEST_P(SortSource, ReadsWhatTheFileHolds) {
    const SourceCase& c = GetParam();
    TempDir folder;
    folder.Write(c.relativePath, c.content);
    auto config = LoadHosted<CSortConfig>(
        folder.path(), OverrideOf(kasys::loading::kSortConfigKey, folder.path(), c.pathOverride));
    CSimpleArray<EResourceType> order;
    // One entry is put in beforehand, so an expected empty order also proves that the array is
    // cleared when the file gave nothing.
    order.Add(ERESOURCE_BILL);
    config->GetResourceOrder(order);
    EXPECT_EQ(Types(order.begin(), order.end()), c.order);
    EXPECT_EQ(config->GetSortOrderItem(u"K") != nullptr, c.ruleFound);
}

// The rule has a keyword and no lists, which is enough for it to be found.
constexpr const char* kBoth = R"(<排序配置>
  <ResourceOrder order="机械"/><SortOrder><规则 关键字="K"/></SortOrder>
</排序配置>)";

// In "MissingFile" the content is written to another path with no override, so the default path
// stays empty. In "MalformedFile" the ResourceOrder element is complete, but the unclosed elements
// after it make the whole file count for nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortSource,
    testing::Values(
        SourceCase{"Both", kSortFile, kBoth, nullptr, {3}, true},
        SourceCase{"PathUsedAsGiven", "其他/sort.xml", kBoth, "其他/sort.xml", {3}, true},
        SourceCase{"NoResourceOrder",
                   kSortFile,
                   "<排序配置><SortOrder><规则 关键字=\"K\"/></SortOrder></排序配置>",
                   nullptr,
                   {},
                   true},
        SourceCase{"NoSortOrder",
                   kSortFile,
                   "<排序配置><ResourceOrder order=\"机械\"/></排序配置>",
                   nullptr,
                   {3},
                   false},
        SourceCase{"NamesAreCaseSensitive",
                   kSortFile,
                   "<排序配置><resourceorder order=\"机械\"/><sortorder><规则 "
                   "关键字=\"K\"/></sortorder></排序配置>",
                   nullptr,
                   {},
                   false},
        SourceCase{"MissingFile", "其他/sort.xml", kBoth, nullptr, {}, false},
        SourceCase{"EmptyFile", kSortFile, "", nullptr, {}, false},
        SourceCase{"MalformedFile",
                   kSortFile,
                   "<排序配置><ResourceOrder order=\"机械\"/><SortOrder><规则 关键字=\"K\"/>",
                   nullptr,
                   {},
                   false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

// The empty keyword is asked for because a rule without a keyword would be stored under it; null
// shows that no rule was stored.
TEST(SortWithoutHost, LoadsNothing) {
    CSortConfig config(HostedContext());
    config.Load();
    EXPECT_EQ(ResourceOrder(config), Types{});
    EXPECT_EQ(config.GetSortOrderItem(u""), nullptr);
}

}  // namespace
}  // namespace kasys::test
