/*
 * Pins the Chinese texts of four enumerations to their numeric values, in both directions. Each
 * enumeration has a table of rows that a shared template checks through its two conversion
 * functions, and a second template checks what texts outside the table give. KnownEnumTexts is
 * then compared with the same texts in order. A value added to an enumeration needs a row here and
 * an entry in that last list.
 */
#include <atl/CString.h>
#include <dezevuzuzid/EnumTexts.h>
#include <dezevuzuzid/Enums.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per value: the value, its text, and the two conversions.
struct EnumRow {
    // Kept as an int so that one row type serves all the enumerations; the checks cast it.
    int value;
    std::u16string text;
};

// The rows must hold the values 1 to n without a gap, because the size of the table plus one is
// taken as the first value without a text: 8 for the seven resource types.
template <class E>
void ExpectBothDirections(const std::vector<EnumRow>& rows, const char16_t* (*toText)(E),
                          E (*fromText)(const char16_t*, int)) {
    for (const EnumRow& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(std::u16string(toText(static_cast<E>(row.value))), row.text);
        // The fallback 0 is no row's value, so a text that is not recognized cannot pass by
        // accident.
        EXPECT_EQ(fromText(row.text.c_str(), 0), static_cast<E>(row.value));
    }
    // Values outside the table must give an empty text and not a null pointer, from which no
    // string could be built.
    EXPECT_EQ(std::u16string(toText(static_cast<E>(0))), u"");
    EXPECT_EQ(std::u16string(toText(static_cast<E>(rows.size() + 1))), u"");
}

// Only an exact text is recognized. For 材料 both " 材料" and 材 must fail, so nothing is trimmed and
// no prefix is enough.
template <class E>
void ExpectUnknownTextsGiveN(E (*fromText)(const char16_t*, int), const char16_t* known) {
    const std::u16string padded = u" " + std::u16string(known);
    const std::u16string prefix = std::u16string(known).substr(0, 1);
    for (const char16_t* text : {u"", u"未知", padded.c_str(), prefix.c_str()}) {
        EXPECT_EQ(fromText(text, 0), static_cast<E>(0)) << CString(text).ToUtf8();
        // The second argument is what an unknown text gives back. Asking with 1 as well as 0 shows
        // that it is really passed through and not a fixed zero.
        EXPECT_EQ(fromText(text, 1), static_cast<E>(1)) << CString(text).ToUtf8();
    }
    EXPECT_EQ(fromText(nullptr, 0), static_cast<E>(0));
}

TEST(EnumsTest, ResourceTypeTexts) {
    ExpectBothDirections<EResourceType>({{1, u"人工"},
                                         {2, u"材料"},
                                         {3, u"机械"},
                                         {4, u"设备"},
                                         {5, u"主材"},
                                         {6, u"定额"},
                                         {7, u"清单"}},
                                        EResourceTypeToText, TextToEResourceType);
    ExpectUnknownTextsGiveN<EResourceType>(TextToEResourceType, u"材料");
}

TEST(EnumsTest, ProjectTypeTexts) {
    ExpectBothDirections<EProjectType>(
        {{1, u"建筑工程"}, {2, u"装饰工程"}, {3, u"安装工程"}, {4, u"市政工程"}, {5, u"园林工程"}},
        EProjectTypeToText, TextToEProjectType);
    ExpectUnknownTextsGiveN<EProjectType>(TextToEProjectType, u"建筑工程");
}

TEST(EnumsTest, SpecTypeTexts) {
    ExpectBothDirections<ESpecType>({{1, u"土建"},
                                     {2, u"装饰"},
                                     {3, u"给排水"},
                                     {4, u"电气"},
                                     {5, u"暖通"},
                                     {6, u"市政"},
                                     {7, u"园林"}},
                                    ESpecTypeToText, TextToESpecType);
    ExpectUnknownTextsGiveN<ESpecType>(TextToESpecType, u"给排水");
}

TEST(EnumsTest, AttTypeTexts) {
    ExpectBothDirections<EAttType>({{1, u"分部分项"},
                                    {2, u"措施项目"},
                                    {3, u"其他项目"},
                                    {4, u"人材机汇总"},
                                    {5, u"费用汇总"}},
                                   EAttTypeToText, TextToEAttType);
    ExpectUnknownTextsGiveN<EAttType>(TextToEAttType, u"人材机汇总");
}

// 装饰 is a specialty and 装饰工程 a project type, so neither may be taken for the other, though one
// begins with the other.
TEST(EnumsTest, TextsOfOneEnumerationAreUnknownToAnother) {
    EXPECT_EQ(TextToEResourceType(u"土建", 0), ERESOURCE_UNKNOWN);
    EXPECT_EQ(TextToESpecType(u"装饰工程", 0), ESPEC_UNKNOWN);
    EXPECT_EQ(TextToEProjectType(u"装饰", 0), EPROJECT_UNKNOWN);
    EXPECT_EQ(TextToEAttType(u"人工", 0), EATT_UNKNOWN);
}

// The list of the texts a user may give: every value's but the unknown one's,
// in the order of the values.
TEST(EnumsTest, KnownTextsAreThoseOfTheValuesFromOneInOrder) {
    using Texts = std::vector<std::string>;
    // Only the function from value to text is passed in, so the list comes from the values
    // themselves. It starts at 1, which leaves out the empty text of 0.
    EXPECT_EQ(KnownEnumTexts(EResourceTypeToText),
              (Texts{"人工", "材料", "机械", "设备", "主材", "定额", "清单"}));
    EXPECT_EQ(KnownEnumTexts(EProjectTypeToText),
              (Texts{"建筑工程", "装饰工程", "安装工程", "市政工程", "园林工程"}));
    EXPECT_EQ(KnownEnumTexts(ESpecTypeToText),
              (Texts{"土建", "装饰", "给排水", "电气", "暖通", "市政", "园林"}));
    EXPECT_EQ(KnownEnumTexts(EAttTypeToText),
              (Texts{"分部分项", "措施项目", "其他项目", "人材机汇总", "费用汇总"}));
}

}  // namespace
