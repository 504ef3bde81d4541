#include <gtest/gtest.h>

#include <set>
#include <string>

#include "loading/ReportRules.h"

namespace kasys::loading {
namespace {

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Every kind has an identifier of its own, in lower case with hyphens, and a
// summary sentence; the fallback kind is the last.
TEST(ReportRules, EachKindHasItsOwnIdentifierAndSummary) {
    std::set<std::string> ids;
    for (int index = 0; index <= static_cast<int>(ReportRule::kUnclassified); ++index) {
        const auto rule = static_cast<ReportRule>(index);
        const std::string id(RuleId(rule));
        EXPECT_TRUE(ids.insert(id).second) << "repeated: " << id;
        ASSERT_FALSE(id.empty()) << index;
        for (const char c : id)
            EXPECT_TRUE(IsIdCharacter(c)) << id;
        const std::string_view summary = RuleSummary(rule);
        ASSERT_FALSE(summary.empty()) << id;
        EXPECT_EQ(summary.back(), '.') << id;
    }
    EXPECT_EQ(RuleId(ReportRule::kUnclassified), "unclassified");
}

// Published identifiers never change: the tools that read the reports keep them.
TEST(ReportRules, PublishedIdentifiersStay) {
    EXPECT_EQ(RuleId(ReportRule::kMissingFile), "missing-file");
    EXPECT_EQ(RuleId(ReportRule::kNotWellFormed), "not-well-formed");
    EXPECT_EQ(RuleId(ReportRule::kReplacedValue), "replaced-value");
    EXPECT_EQ(RuleId(ReportRule::kIgnoredGroup), "ignored-group");
    EXPECT_EQ(RuleId(ReportRule::kFolderWithoutSeparator), "folder-without-separator");
}

}  // namespace
}  // namespace kasys::loading
