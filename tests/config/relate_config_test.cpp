/*
 * Checks which pairs of names the rule file relates and from which folder that file is read. The
 * lookup cases share one object, loaded once from kRules, while each source case writes a folder
 * of its own, loads from it and asks for the pair A and B. Both load through LoadHosted, whose
 * host has stopped by the time IsRelated is called, so the answers come from what was loaded. The
 * last test loads with no host at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/CRelateConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"

namespace kasys::test {
namespace {

constexpr const char* kRuleFile = "基本配置/关联库规则配置.xml";

// The declaration follows the opening parenthesis directly, as XML allows nothing before it. In
// the 代理 rule the first semicolon of each pair ends a character reference and the second one
// separates, so its pieces are 甲 with a lone surrogate, the replacement character, and 丙.
constexpr const char* kRules = R"(<?xml version="1.0" encoding="utf-8"?>
<关联库规则配置>
  <规则 ResLib="Dinge" DesLib="Cailiao;Jixie"/>
  <规则 ResLib="北京定额" DesLib="北京材料"/>
  <规则 ResLib="北京定额" DesLib="信息价"/>
  <规则 ResLib="全角" DesLib="甲；乙"/>
  <规则 ResLib="空格" DesLib=" 甲 ;乙;;"/>
  <规则 ResLib="代理" DesLib="甲&#xD800;;&#xFFFD;;丙"/>
  <规则 ResLib="无关联"/>
  <规则 DesLib="孤立"/>
  <下级><规则 ResLib="北京定额" DesLib="下级库"/></下级>
</关联库规则配置>
)";

struct RelatedCase {
    // Becomes part of the test's name, so gtest needs it to be unique and free of blanks and
    // punctuation.
    const char* label;
    const char16_t* resLib;
    const char16_t* desLib;
    bool related;
};

class RelateLookup : public SharedConfigSuite<CRelateConfig, testing::TestWithParam<RelatedCase>> {
protected:
    // gtest calls this once before the first case. The inherited TearDownTestSuite then releases
    // the object ahead of its folder.
    static void SetUpTestSuite() { LoadShared(kRuleFile, kRules); }
};

TEST_P(RelateLookup, AnswersFromTheRules) {
    EXPECT_EQ(config_->IsRelated(GetParam().resLib, GetParam().desLib), GetParam().related);
}

// Names match exactly, so case and blanks count, and an empty name on either side is never
// related, even where the rules hold an empty piece or lack a ResLib.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelateLookup,
    testing::Values(RelatedCase{"FirstOfList", u"Dinge", u"Cailiao", true},
                    RelatedCase{"LastOfList", u"Dinge", u"Jixie", true},
                    RelatedCase{"NotSymmetric", u"Cailiao", u"Dinge", false},
                    RelatedCase{"SmallLetters", u"dinge", u"Cailiao", false},
                    RelatedCase{"TrailingBlank", u"Dinge ", u"Cailiao", false},
                    RelatedCase{"WholeListIsNoName", u"Dinge", u"Cailiao;Jixie", false},
                    RelatedCase{"UnionOfFirstRule", u"北京定额", u"北京材料", true},
                    RelatedCase{"UnionOfSecondRule", u"北京定额", u"信息价", true},
                    RelatedCase{"SecondLevelNotRead", u"北京定额", u"下级库", false},
                    RelatedCase{"FullWidthSemicolonNotSplit", u"全角", u"甲；乙", true},
                    RelatedCase{"FullWidthPieceAlone", u"全角", u"甲", false},
                    RelatedCase{"BlanksKept", u"空格", u" 甲 ", true},
                    RelatedCase{"NotTrimmed", u"空格", u"甲", false},
                    RelatedCase{"AfterBlankPiece", u"空格", u"乙", true},
                    RelatedCase{"LoneSurrogateKept", u"代理", u"甲\xD800", true},
                    RelatedCase{"LoneSurrogateNotReplaced", u"代理", u"甲\uFFFD", false},
                    RelatedCase{"ReplacementCharacterAsWritten", u"代理", u"\uFFFD", true},
                    RelatedCase{"AfterLoneSurrogate", u"代理", u"丙", true},
                    RelatedCase{"RuleWithoutDesLib", u"无关联", u"甲", false},
                    RelatedCase{"EmptyDesLibThoughStored", u"空格", u"", false},
                    RelatedCase{"EmptyResLibThoughStored", u"", u"孤立", false},
                    RelatedCase{"UnknownResLib", u"上海定额", u"北京材料", false}),
    [](const testing::TestParamInfo<RelatedCase>& info) { return info.param.label; });

struct SourceCase {
    const char* label;
    const char* relativePath;
    const char* content;
    // Override of "基本配置", relative to the folder; null keeps the default.
    // The host ends folder texts with a separator, so the path carries a
    // doubled one.
    const char* folderOverride;
    // Whether A and B are expected to be related, which is how the test sees that the file was
    // read.
    bool loaded;
};

class RelateSource : public testing::TestWithParam<SourceCase> {};

TEST_P(RelateSource, ReadsTheFileInTheFolder) {
    const SourceCase& c = GetParam();
    TempDir folder;
    folder.Write(c.relativePath, c.content);
    auto config = LoadHosted<CRelateConfig>(
        folder.path(),
        OverrideOf(kasys::loading::kBasicConfigKey, folder.path(), c.folderOverride));
    EXPECT_EQ(config->IsRelated(u"A", u"B"), c.loaded);
}

// The root has another name than the one in kRules, and the cases that load it still find the
// rule, so the root's name does not matter.
constexpr const char* kOneRule = R"(<规则表><规则 ResLib="A" DesLib="B"/></规则表>)";

// MalformedFile holds a whole start tag with both attributes but no end tags. Its rule is not
// used: a file that does not parse gives nothing, not the part before the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelateSource,
    testing::Values(SourceCase{"DoubledSeparator", kRuleFile, kOneRule, nullptr, true},
                    SourceCase{"FolderOfTheTable", "其他配置/关联库规则配置.xml", kOneRule,
                               "其他配置/", true},
                    // The backslash between folder text and name is a separator
                    // of its own, so a folder text without one still works.
                    SourceCase{"FolderWithoutSeparator", "其他配置/关联库规则配置.xml", kOneRule,
                               "其他配置", true},
                    SourceCase{"MissingFile", "其他/关联库规则配置.xml", kOneRule, nullptr, false},
                    SourceCase{"EmptyFile", kRuleFile, "", nullptr, false},
                    SourceCase{"MalformedFile", kRuleFile,
                               "<规则表><规则 ResLib=\"A\" DesLib=\"B\">", nullptr, false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

TEST(RelateWithoutHost, LoadsNothing) {
    // With no host there is no activator to give paths, so Load has no file to read and must still
    // leave an object that can be asked.
    CRelateConfig config(HostedContext());
    config.Load();
    EXPECT_FALSE(config.IsRelated(u"A", u"B"));
}

}  // namespace
}  // namespace kasys::test
