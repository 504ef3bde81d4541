// What the summary rules' loader reports agrees with what the rules answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "summary/CAgainCollectCfg.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

using testing::ElementsAre;

// A separator at the end of "变量" leaves an empty piece, which every text
// mentions: the first rule takes the formwork text of the rule after it.
TEST(SummaryReportedAnswers, RuleReportedMatchingEveryTextMatchesATextWithNoneOfItsPieces) {
    TempDir folder;
    folder.Write("二次汇总/资源二次汇总配置.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<资源二次汇总配置>\n"
                 "  <模板 模板类型=\"清单计价\">\n"
                 "    <规则 源页面结构=\"分部分项工程量清单\" 源计算模块=\"分部分项\" "
                 "目标模块=\"措施项目\" 目标名称=\"脚手架工程\" 变量=\"综合脚手架;\"/>\n"
                 "    <规则 源页面结构=\"分部分项工程量清单\" 源计算模块=\"分部分项\" "
                 "目标模块=\"措施项目\" 目标名称=\"模板工程\" 变量=\"模板支撑\"/>\n"
                 "  </模板>\n"
                 "</资源二次汇总配置>");
    RecordingSink sink;
    auto rules = LoadReported<CAgainCollectCfg>(folder.path(), sink);

    EXPECT_THAT(sink.Messages(),
                ElementsAre("an empty piece of \"变量\" makes the rule match every text",
                            "file not found; the loader reads no entries"));
    EXPECT_EQ(sink.reports[0].line, 4);
    IAgainColItem* const rule =
        rules->FindItem(u"清单计价.分部分项工程量清单", u"混凝土模板支撑", EATT_PARTIAL_ITEMS);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetTargetName(), u"脚手架工程");
    EXPECT_NE(rules->FindItem(u"清单计价.分部分项工程量清单", u"", EATT_PARTIAL_ITEMS), nullptr);
}

TEST(SummaryReportedAnswers, BlanksAlonePieceAlsoMatchesEveryText) {
    TempDir folder;
    folder.Write("二次汇总/资源二次汇总配置.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<表><模板 模板类型=\"清单计价\"><规则 源页面结构=\"页\" 源计算模块=\"分部分项\" "
                 "目标模块=\"措施项目\" 变量=\"脚手架; \"/></模板></表>");
    RecordingSink sink;
    auto rules = LoadReported<CAgainCollectCfg>(folder.path(), sink);
    EXPECT_EQ(sink.Messages().at(0), "an empty piece of \"变量\" makes the rule match every text");
    EXPECT_NE(rules->FindItem(u"清单计价.页", u"无关", EATT_PARTIAL_ITEMS), nullptr);
}

}  // namespace
}  // namespace kasys::test
