/*
 * Checks how a list of words is split into positional arguments, options with a value and flags.
 * The tests go through Parse, which fixes lib and type as the options that take a value and all as
 * the one flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

using Args = std::vector<std::string>;

CommandArgs Parse(const Args& args) {
    return CommandArgs(args, {"lib", "type"}, {"all"});
}

TEST(CommandArgs, SeparatesPositionalsOptionsAndFlags) {
    // 定额库 is consumed as the value of --lib, so 土建 is positional number 1 and not 2.
    const CommandArgs args = Parse({"材料", "--lib", "定额库", "--all", "土建"});
    EXPECT_EQ(args.PositionalCount(), 2u);
    EXPECT_EQ(args.Positional(0), "材料");
    EXPECT_EQ(args.Positional(1), "土建");
    EXPECT_EQ(args.Option("lib"), "定额库");
    EXPECT_EQ(args.Option("type"), std::nullopt);
    EXPECT_TRUE(args.Flag("all"));
}

TEST(CommandArgs, LaterOptionWins) {
    EXPECT_EQ(Parse({"--type", "a", "--type", "b"}).Option("type"), "b");
}

TEST(CommandArgs, DoubleDashEndsTheOptions) {
    // Only the first -- is consumed. The second comes after the end of the options and is kept as
    // an argument.
    const CommandArgs args = Parse({"--", "--all", "--"});
    EXPECT_FALSE(args.Flag("all"));
    EXPECT_EQ(args.PositionalCount(), 2u);
    EXPECT_EQ(args.Positional(0), "--all");
    EXPECT_EQ(args.Positional(1), "--");
}

TEST(CommandArgs, SingleDashAndNegativeNumbersArePositional) {
    const CommandArgs args = Parse({"-", "-5"});
    EXPECT_EQ(args.Positional(0), "-");
    EXPECT_EQ(args.Positional(1), "-5");
}

TEST(CommandArgs, MissingPositionalUsesTheFallback) {
    const CommandArgs args = Parse({});
    EXPECT_EQ(args.Positional(0, "默认"), "默认");
    EXPECT_THROW(args.Positional(0), UsageError);
}

struct BadCase {
    const char* label;
    Args args;
};

class CommandArgsUsageError : public testing::TestWithParam<BadCase> {};

TEST_P(CommandArgsUsageError, Throws) {
    // The error may come from either call. In the last case, a and b are two positionals against a
    // limit of 1.
    EXPECT_THROW(Parse(GetParam().args).ExpectAtMost(1), UsageError);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandArgsUsageError,
                         testing::Values(BadCase{"UnknownOption", {"--other"}},
                                         BadCase{"OptionWithoutValue", {"a", "--lib"}},
                                         BadCase{"FlagIsNoOption", {"--all=yes"}},
                                         BadCase{"TooManyPositionals", {"a", "b"}}),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             // Googletest appends the label to the test name, so labels must be
                             // unique and hold only letters, digits and underscores.
                             return info.param.label;
                         });

}  // namespace
}  // namespace kasys::tool
