/*
 * Checks which codes count as standard once a prefix table is read, and where that table is looked
 * for. One suite loads a single table and judges many codes against it. Another writes a table to
 * a fresh folder for each case and uses one code as a probe for whether it was read. No case
 * expects an exception: a table that cannot be read shows only as a code that is not standard.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/CKaStdRatHeadConfig.h"
#include "loading/ConfigPaths.h"
#include "tests/config/HostedLoad.h"

namespace kasys::test {
namespace {

constexpr const char* kPrefixFile = "基本配置/标准定额编号前缀.xml";

// "𠀀" (U+20000) is one character of two UTF-16 code units.
constexpr const char* kPrefixes = R"(<?xml version="1.0" encoding="utf-8"?>
<前缀表>
  <前缀 Name="AB" 说明="两位字母"/>
  <前缀 Name="XYZ"/>
  <前缀 Name="Q"/>
  <前缀 Name=""/>
  <前缀/>
  <前缀 Name="CD"/>
  <前缀 Name="CD"/>
  <前缀 Name="京A"/>
  <前缀 Name="𠀀"/>
  <其他><前缀 Name="EF"/></其他>
</前缀表>
)";

struct CodeCase {
    const char* label;
    // UTF-16, because the match is on code units: u"𠀀-1" has four, and its first two are the whole
    // prefix.
    const char16_t* code;
    bool standard;
};

class StdRatCode : public SharedConfigSuite<CKaStdRatHeadConfig, testing::TestWithParam<CodeCase>> {
protected:
    // GoogleTest runs this once before the suite's first case, so the cases share one loaded table
    // and must not change it.
    static void SetUpTestSuite() { LoadShared(kPrefixFile, kPrefixes); }
};

// A name counts only when it is exactly two code units long: "XYZ" is neither matched whole nor
// cut to "XY", and "Q" does not match even the code "Q".
TEST_P(StdRatCode, JudgesByTheFirstTwoCharacters) {
    EXPECT_EQ(config_->IsStdRatCode(GetParam().code), GetParam().standard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StdRatCode,
    testing::Values(
        CodeCase{"LongerCodeWithPrefix", u"AB1-12", true}, CodeCase{"PrefixAlone", u"AB", true},
        CodeCase{"SmallLetters", u"ab1-12", false}, CodeCase{"OneCharacter", u"A", false},
        CodeCase{"Empty", u"", false}, CodeCase{"LeadingBlank", u" AB1-12", false},
        CodeCase{"ThreeCharacterNameNeverMatches", u"XYZ-1", false},
        CodeCase{"StartOfAThreeCharacterName", u"XY-1", false},
        CodeCase{"OneCharacterNameNeverMatches", u"Q1-1", false},
        CodeCase{"OneCharacterNameAlone", u"Q", false}, CodeCase{"RepeatedName", u"CD2-7", true},
        CodeCase{"ChinesePrefix", u"京A-003", true},
        CodeCase{"TwoCodeUnitsOfOneCharacter", u"𠀀-1", true},
        CodeCase{"SecondLevelNotRead", u"EF-1", false},
        CodeCase{"PrefixNotConfigured", u"ZZ-1", false}),
    [](const testing::TestParamInfo<CodeCase>& info) { return info.param.label; });

struct SourceCase {
    const char* label;
    const char* relativePath;
    const char* content;
    // Override of "基本配置", relative to the folder; null keeps the default.
    const char* folderOverride;
    bool loaded;
};

class StdRatSource : public testing::TestWithParam<SourceCase> {};

TEST_P(StdRatSource, ReadsTheFileBesideTheFolderText) {
    const SourceCase& c = GetParam();
    TempDir folder;
    folder.Write(c.relativePath, c.content);
    // The override is built here because the temporary folder's path is known only at run time.
    auto config = LoadHosted<CKaStdRatHeadConfig>(
        folder.path(),
        OverrideOf(kasys::loading::kBasicConfigKey, folder.path(), c.folderOverride));
    // False stands for a load that gave no prefix, whether the file was absent, empty or
    // malformed.
    EXPECT_EQ(config->IsStdRatCode(u"AB1-1"), c.loaded);
}

// Must hold the two characters that the probe code "AB1-1" starts with.
constexpr const char* kOnePrefix = R"(<前缀表><前缀 Name="AB"/></前缀表>)";

INSTANTIATE_TEST_SUITE_P(
    Cases, StdRatSource,
    testing::Values(SourceCase{"DefaultFolder", kPrefixFile, kOnePrefix, nullptr, true},
                    SourceCase{"FolderOfTheTable", "其他配置/标准定额编号前缀.xml", kOnePrefix,
                               "其他配置/", true},
                    // The file name is joined to the folder text with nothing between.
                    SourceCase{"NameAppendedDirectly", "其他配置/前缀标准定额编号前缀.xml",
                               kOnePrefix, "其他配置/前缀", true},
                    SourceCase{"MissingFile", "其他/标准定额编号前缀.xml", kOnePrefix, nullptr,
                               false},
                    SourceCase{"EmptyFile", kPrefixFile, "", nullptr, false},
                    SourceCase{"MalformedFile", kPrefixFile, "<前缀表><前缀 Name=\"AB\"></前缀表>",
                               nullptr, false}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

TEST(StdRatWithoutHost, LoadsNothing) {
    CKaStdRatHeadConfig config(HostedContext());
    config.Load();
    EXPECT_FALSE(config.IsStdRatCode(u"AB1-1"));
}

}  // namespace
}  // namespace kasys::test
