/*
 * Runs the built completion scripts in a real bash and compares what they offer with expected word
 * lists. A case's words are quoted into a one-line bash program that loads the script, fills in
 * the variables bash sets on Tab, calls the registered function and prints its answer, which is
 * read back a line at a time. The last test ties the built script to the program: its bytes must
 * equal what the program prints, and the commands it offers must appear in the program's help.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCompletionDir = fs::path(KASYS_BINARY_DIR) / "share/bash-completion/completions";
const std::string kSource = KASYS_SOURCE_DIR;

// A word for the shell, in single quotes.
std::string Quoted(const std::string& word) {
    // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
    // escaped quote and opens a new string: a'b becomes 'a'\''b'. Other characters, $ and blanks
    // included, reach the script unchanged.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What bash offers for the last of `words` (the word being completed) with the
// program's completion script loaded, as Tab would: one word a line.
std::vector<std::string> Completed(const std::string& program,
                                   const std::vector<std::string>& words) {
    std::string line = "source " + Quoted((kCompletionDir / program).string()) + " && COMP_WORDS=(";
    for (const std::string& word : words)
        line += Quoted(word) + " ";
    // COMP_CWORD is the index of the last word, so `words` must not be empty. The function's name
    // is taken from the -F part of `complete -p`, and the command substitution then runs it. The
    // && chain turns a script that fails to load into a non-zero exit status.
    line += ") && COMP_CWORD=" + std::to_string(words.size() - 1) + " && $(complete -p " + program +
            " | sed 's/.*-F \\([^ ]*\\).*/\\1/') && "
            "printf '%s\\n' \"${COMPREPLY[@]}\"";
    const ToolResult result = RunProgram({"/usr/bin/env", "bash", "--norc", "-c", line});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<std::string> offered;
    std::istringstream lines(result.out);
    for (std::string word; std::getline(lines, word);) {
        // With an empty COMPREPLY, printf still prints its format once, as a blank line; dropping
        // it gives the empty list that FreeTextOffersNothing expects.
        if (!word.empty())
            offered.push_back(word);
    }
    return offered;
}

struct CompletionCase {
    const char* label;
    std::string program;
    std::vector<std::string> words;
    // In the order the script offers them, as whole vectors are compared.
    std::vector<std::string> offered;
};

class BashCompletion : public testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletion, OffersWhatTheCommandLineTakes) {
    EXPECT_EQ(Completed(GetParam().program, GetParam().words), GetParam().offered);
}

const std::string kResourceTypes[] = {"人工", "材料", "机械", "设备", "主材", "定额", "清单"};

// An empty last word asks for everything that fits there. Bash splits words at "=" as well as at
// blanks, so --spec=土 reaches a completion function as --spec, = and 土; SpecialtyTextAfterEquals
// passes it that way.
INSTANTIATE_TEST_SUITE_P(
    Cases, BashCompletion,
    testing::Values(
        CompletionCase{"Command",
                       "kasysconfig",
                       {"kasysconfig", "fi"},
                       {"field-to-col", "find-id", "find-order", "find-summary"}},
        CompletionCase{"CommandAfterProgramOptions",
                       "kasysconfig",
                       {"kasysconfig", "--config", "/x", "--json", "ch"},
                       {"check"}},
        CompletionCase{
            "OptionOfTheCommand", "kasysconfig", {"kasysconfig", "check", "--f"}, {"--format"}},
        CompletionCase{"ProgramOptionAfterTheCommand",
                       "kasysconfig",
                       {"kasysconfig", "units", "--js"},
                       {"--json"}},
        CompletionCase{"ValueOfAnOption",
                       "kasysconfig",
                       {"kasysconfig", "check", "--format", ""},
                       {"gcc", "sarif"}},
        CompletionCase{"ValueOfAnOptionWithOneWord",
                       "kasysconfig",
                       {"kasysconfig", "schemas", "--editor", ""},
                       {"vscode"}},
        CompletionCase{"ResourceTypeText",
                       "kasysconfig",
                       {"kasysconfig", "default-lib", ""},
                       {std::begin(kResourceTypes), std::end(kResourceTypes)}},
        CompletionCase{"ResourceTypeTextAfterAnOption",
                       "kasysconfig",
                       {"kasysconfig", "--config", "/x", "find-order", "材"},
                       {"材料"}},
        CompletionCase{"ProjectTypeText",
                       "kasysconfig",
                       {"kasysconfig", "find-order", "清单", "--project", "建"},
                       {"建筑工程"}},
        CompletionCase{"SpecialtyTextAfterEquals",
                       "kasysconfig",
                       {"kasysconfig", "default-lib", "材料", "--spec", "=", "土"},
                       {"土建"}},
        CompletionCase{"FreeTextOffersNothing", "kasysconfig", {"kasysconfig", "units", ""}, {}},
        CompletionCase{"Folder",
                       "kasysconfig",
                       {"kasysconfig", "--config", kSource + "/examples/bro"},
                       {kSource + "/examples/broken-config"}},
        CompletionCase{"FileArgument",
                       "xmdx",
                       {"xmdx", "dump", kSource + "/examples/config/材机分类/材机分类配置.xmd"},
                       {kSource + "/examples/config/材机分类/材机分类配置.xmdx"}},
        CompletionCase{"XmdxCommand", "xmdx", {"xmdx", ""}, {"compile", "dump"}},
        CompletionCase{
            "XmdxOptionValue", "xmdx", {"xmdx", "compile", "--format-version", ""}, {"1", "2"}}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.label; });

// The script is the program's own, made at build time, and completes every
// command that the program has.
TEST(BashCompletionScript, IsTheProgramsAndHasEveryCommand) {
    std::ifstream in(kCompletionDir / "kasysconfig", std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(script, RunProgram({ToolPath(), "--bash-completion"}).out);
    const std::vector<std::string> commands = Completed("kasysconfig", {"kasysconfig", ""});
    // Also keeps the loop below from passing on an empty list.
    EXPECT_THAT(commands, testing::IsSupersetOf({"check", "summary", "units", "find-order"}));
    const std::string help = RunProgram({ToolPath(), "--help"}).out;
    // The line start, the two blanks and the blank after the name tie the match to a help entry,
    // so a longer command with the same beginning does not count.
    for (const std::string& command : commands)
        EXPECT_THAT(help, testing::HasSubstr("\n  " + command + " ")) << command;
}

}  // namespace
}  // namespace kasys::test
