/*
 * Tests one CAgainColItem, a rule loaded from a template name and an XML element. The rule's page
 * key is the template name, a full stop and the page structure. IsMatch needs an equal key, an
 * equal source module and at least one of the variables, separated by semicolons, inside the text,
 * with plain blanks removed from both. A table of cases covers the matching; the other tests cover
 * the target values and what absent or malformed attributes give.
 */
#include <gtest/gtest.h>
#include <loom/access/XmlDocument.h>

#include <string>

#include "summary/CAgainColItem.h"

namespace {

constexpr const char16_t* kTemplate = u"清单计价";
constexpr const char16_t* kPageKey = u"清单计价.分部分项工程量清单";

// A rule element parsed from `xml` (UTF-8); the document lives with the fixture.
class AgainColItemTest : public testing::Test {
protected:
    loom::access::CXmlElement* Element(const std::string& xml) {
        EXPECT_TRUE(document_.LoadBuffer(xml.data(), xml.size())) << xml;
        return document_.GetElementRoot();
    }

    // A rule of the template "清单计价", page "分部分项工程量清单", source
    // module 分部分项, with the variables attribute as given.
    CAgainColItem& RuleWithVariables(const std::string& variables) {
        // The variables go into the attribute unescaped, so they must be valid XML attribute text,
        // without a double quote, '<' or '&'.
        EXPECT_TRUE(item_.Load(kTemplate, Element(R"(<规则 源页面结构="分部分项工程量清单" )"
                                                  R"(源计算模块="分部分项" 变量=")" +
                                                  variables + R"("/>)")));
        // Refers to the fixture's only rule, so a second call loads over the first.
        return item_;
    }

    loom::access::CXmlDocument document_;
    CAgainColItem item_;
};

struct MatchCase {
    const char* name;
    std::string variables;  // XML attribute text
    std::u16string pageKey;
    std::u16string text;
    EAttType module;
    bool matches;
};

class AgainColItemMatchTest : public AgainColItemTest,
                              public testing::WithParamInterface<MatchCase> {};

TEST_P(AgainColItemMatchTest, MatchesAsTheRuleSays) {
    const MatchCase& c = GetParam();
    CAgainColItem& rule = RuleWithVariables(c.variables);
    // The key is compared as it stands; blanks are dropped only from the text and the variables.
    EXPECT_EQ(rule.IsMatch(CString(c.pageKey), CString(c.text), c.module), c.matches);
}

// A string object, so that the table can append to it with +, which two bare pointers do not
// allow.
const std::u16string kKey = kPageKey;

// "满堂 支 撑" loses its blanks and then contains 支撑, but a tab or U+3000 stays and breaks the match.
// An empty variable is contained in any text, so "模板;;支撑" and "模板;" match everything on the right
// page and module. A blank-only attribute gives one such empty variable, while an empty attribute
// gives no variable at all and never matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgainColItemMatchTest,
    testing::Values(
        MatchCase{"substring", "脚手架", kKey, u"综合脚手架搭拆", EATT_PARTIAL_ITEMS, true},
        MatchCase{"whole text", "脚手架", kKey, u"脚手架", EATT_PARTIAL_ITEMS, true},
        MatchCase{"not mentioned", "脚手架", kKey, u"垂直运输", EATT_PARTIAL_ITEMS, false},
        MatchCase{"second variable, blanks in text", "模板;支撑", kKey, u"满堂 支 撑",
                  EATT_PARTIAL_ITEMS, true},
        MatchCase{"blanks in variable", " 垂 直 运输 ", kKey, u"垂直运输机械", EATT_PARTIAL_ITEMS,
                  true},
        MatchCase{"letter case counts", "PVC", kKey, u"pvc给水管", EATT_PARTIAL_ITEMS, false},
        MatchCase{"same case", "PVC", kKey, u"UPVC给水管", EATT_PARTIAL_ITEMS, true},
        MatchCase{"width counts", "ＰＶＣ", kKey, u"PVC给水管", EATT_PARTIAL_ITEMS, false},
        MatchCase{"tab stays", "支撑", kKey, u"支\t撑", EATT_PARTIAL_ITEMS, false},
        MatchCase{"ideographic space stays", "支撑", kKey, u"支\u3000撑", EATT_PARTIAL_ITEMS,
                  false},
        MatchCase{"ideographic space on both sides", "支\u3000撑", kKey, u"木支\u3000撑",
                  EATT_PARTIAL_ITEMS, true},
        MatchCase{"other module", "脚手架", kKey, u"脚手架", EATT_MEASURES, false},
        MatchCase{"unknown module", "脚手架", kKey, u"脚手架", EATT_UNKNOWN, false},
        MatchCase{"other template", "脚手架", u"定额计价.分部分项工程量清单", u"脚手架",
                  EATT_PARTIAL_ITEMS, false},
        MatchCase{"page key compared exactly", "脚手架", kKey + u" ", u"脚手架", EATT_PARTIAL_ITEMS,
                  false},
        MatchCase{"page structure alone", "脚手架", u"分部分项工程量清单", u"脚手架",
                  EATT_PARTIAL_ITEMS, false},
        MatchCase{"empty variable matches any text", "模板;;支撑", kKey, u"土方开挖",
                  EATT_PARTIAL_ITEMS, true},
        MatchCase{"trailing separator gives an empty variable", "模板;", kKey, u"",
                  EATT_PARTIAL_ITEMS, true},
        MatchCase{"blank-only variable matches any text", "   ", kKey, u"土方开挖",
                  EATT_PARTIAL_ITEMS, true},
        MatchCase{"empty variable still needs the module", ";", kKey, u"土方开挖", EATT_MEASURES,
                  false},
        MatchCase{"no variables never match", "", kKey, u"", EATT_PARTIAL_ITEMS, false},
        MatchCase{"empty text", "脚手架", kKey, u"", EATT_PARTIAL_ITEMS, false},
        MatchCase{"blank-only text", "脚手架", kKey, u"   ", EATT_PARTIAL_ITEMS, false}));

TEST_F(AgainColItemTest, NullElementDoesNotLoad) {
    // A missing element is reported by the return value, so callers can skip the rule.
    EXPECT_FALSE(item_.Load(kTemplate, nullptr));
}

TEST_F(AgainColItemTest, ReadsTheTargetValues) {
    // The element has both the source values that IsMatch uses and the target values that the
    // getters return; the last check shows that one Load reads the two sets.
    ASSERT_TRUE(item_.Load(kTemplate, Element(R"(<规则 源页面结构="人材机汇总表" )"
                                              R"(源计算模块="人材机汇总" 变量="水泥;砂" )"
                                              R"(目标模块="费用汇总" 目标名称="主要材料价差" )"
                                              R"(目标单位="元" 目标单价=" (市场价-定额价)*1.05 " )"
                                              R"(调整量="-12.345678901249"/>)")));
    EXPECT_EQ(item_.GetTargetModule(), EATT_FEE_TOTAL);
    EXPECT_EQ(item_.GetTargetName(), u"主要材料价差");
    EXPECT_EQ(item_.GetTargetUnit(), u"元");
    // The price is a formula kept as text: it is not computed, and its outer blanks stay, unlike
    // those in variables.
    EXPECT_EQ(item_.GetTargetPrice(), u" (市场价-定额价)*1.05 ");
    // Twelve decimals go in and ten come out. The dropped digits are 49, so rounding and cutting
    // off give the same result here.
    EXPECT_EQ(item_.GetAdjustment(), -12.3456789012);
    EXPECT_TRUE(item_.IsMatch(u"清单计价.人材机汇总表", u"32.5级水泥", EATT_RESOURCE_TOTAL));
}

// An element without attributes still loads; each value falls back to the result for an empty
// text.
TEST_F(AgainColItemTest, AbsentAttributesReadAsEmpty) {
    ASSERT_TRUE(item_.Load(kTemplate, Element("<规则/>")));
    EXPECT_EQ(item_.GetTargetModule(), EATT_UNKNOWN);
    EXPECT_EQ(item_.GetTargetName(), u"");
    EXPECT_EQ(item_.GetTargetUnit(), u"");
    EXPECT_EQ(item_.GetTargetPrice(), u"");
    EXPECT_EQ(item_.GetAdjustment(), 0.0);
    // No variables: it matches nothing, not even its own template's page key.
    EXPECT_FALSE(item_.IsMatch(u"清单计价.", u"", EATT_UNKNOWN));
}

TEST_F(AgainColItemTest, AbsentPageStructureMatchesTheTemplateWithAFullStop) {
    ASSERT_TRUE(item_.Load(kTemplate, Element(R"(<规则 源计算模块="措施项目" 变量="安全文明"/>)")));
    // With no page structure the key is "清单计价" + "." + "", so the full stop is always part of it.
    EXPECT_TRUE(item_.IsMatch(u"清单计价.", u"安全文明施工费", EATT_MEASURES));
    EXPECT_FALSE(item_.IsMatch(u"清单计价", u"安全文明施工费", EATT_MEASURES));
    // A blank in the page key counts, although blanks in the text do not.
    EXPECT_FALSE(item_.IsMatch(u"清单计价. ", u"安全文明施工费", EATT_MEASURES));
}

TEST_F(AgainColItemTest, UnknownModuleTextsAndMalformedAmountsReadAsUnknownAndZero) {
    // Module names must match as a whole: "分部分项工程" only begins with the known "分部分项" and so reads
    // as unknown.
    ASSERT_TRUE(item_.Load(kTemplate, Element(R"(<规则 源计算模块="分部分项工程" )"
                                              R"(目标模块="措施" 调整量="约5元" 变量="土方"/>)")));
    EXPECT_EQ(item_.GetTargetModule(), EATT_UNKNOWN);
    // The 5 inside "约5元" is not picked out; the whole amount reads as 0.
    EXPECT_EQ(item_.GetAdjustment(), 0.0);
    EXPECT_FALSE(item_.IsMatch(u"清单计价.", u"土方", EATT_PARTIAL_ITEMS));
    // An unknown source module does not disable the rule; it then matches callers that pass
    // EATT_UNKNOWN themselves.
    EXPECT_TRUE(item_.IsMatch(u"清单计价.", u"土方", EATT_UNKNOWN));
}

// Comparing "木 模 板" with "模 板" means dropping blanks from both, and this must happen on a copy, as
// the caller goes on using the text.
TEST_F(AgainColItemTest, DoesNotChangeTheCallersTexts) {
    CAgainColItem& rule = RuleWithVariables("模 板");
    const CString key(kPageKey);
    const CString text(u"木 模 板");
    EXPECT_TRUE(rule.IsMatch(key, text, EATT_PARTIAL_ITEMS));
    EXPECT_EQ(text, u"木 模 板");
}

}  // namespace
