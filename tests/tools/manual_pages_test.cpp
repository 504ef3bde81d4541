/*
 * Checks the manual pages of two command-line programs against what the programs themselves print.
 * The parameterised tests run each program through RunProgram and compare its `--manual-page`
 * output with the files under kManualDir and with the commands its help lists, or hand those files
 * to the formatters and demand silence. The first test ties the page on disk to the program's
 * output, so the later ones can examine either. A last test pins exact troff text for kasysconfig
 * alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const fs::path kManualDir = fs::path(KASYS_BINARY_DIR) / "share/man/man1";

// `command -v` is part of the shell, hence /bin/sh. The name is pasted in unquoted, so it must be
// a plain word.
bool Installed(const char* tool) {
    return RunProgram({"/bin/sh", "-c", std::string("command -v ") + tool}).exitCode == 0;
}

// A file that cannot be opened gives an empty string, so a comparison with real output fails
// instead of throwing.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The commands that the program's help lists, by name.
std::vector<std::string> HelpCommands(const std::string& program) {
    const std::string help = RunProgram({program, "--help"}).out;
    std::vector<std::string> commands;
    // 11 is the length of the heading with its two newlines; reading starts at the first command
    // line.
    std::istringstream lines(help.substr(help.find("\nCommands:\n") + 11));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        // Exactly two blanks introduce a command; deeper lines continue a description. "
        // find-order TYPE" has its next blank at 12, so ten characters from 2 give "find-order".
        if (line.starts_with("  ") && line[2] != ' ')
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return commands;
}

struct Page {
    const char* name;
    std::string program;
};

class ManualPage : public testing::TestWithParam<Page> {};

// The page made at build time is what the program writes, and its compressed
// copy decompresses to it.
TEST_P(ManualPage, IsMadeByTheProgramAtBuildTime) {
    const fs::path page = kManualDir / (std::string(GetParam().name) + ".1");
    const ToolResult written = RunProgram({GetParam().program, "--manual-page"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(Read(page), written.out);
    EXPECT_EQ(RunProgram({"/usr/bin/env", "gzip", "-dc", page.string() + ".gz"}).out, written.out);
}

TEST_P(ManualPage, RendersWithoutWarnings) {
    if (!Installed("groff") || !Installed("man"))
        GTEST_SKIP() << "groff or man is not installed (scripts/install-deps.sh installs them)";
    const fs::path page = kManualDir / (std::string(GetParam().name) + ".1");
    // `-z` drops the formatted text and `-ww` turns on the warnings, so the error stream alone
    // decides.
    const ToolResult groff =
        RunProgram({"/usr/bin/env", "groff", "-man", "-ww", "-Tutf8", "-z", page.string()});
    EXPECT_EQ(groff.exitCode, 0);
    EXPECT_EQ(groff.err, "");
    // The shell is needed for the MANWIDTH assignment; `-l` makes man read this file instead of
    // searching its path.
    const ToolResult man = RunProgram(
        {"/bin/sh", "-c", "MANWIDTH=80 man --warnings -E UTF-8 -l " + page.string() + ".gz"});
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_THAT(man.out, HasSubstr("EXIT STATUS"));
}

// Every command of the help has its section, with its synopsis, and the exit
// status is the help's.
TEST_P(ManualPage, HasEveryCommandOfTheHelp) {
    const std::string page = RunProgram({GetParam().program, "--manual-page"}).out;
    const std::vector<std::string> commands = HelpCommands(GetParam().program);
    // With no commands the loop below would check nothing and pass.
    ASSERT_FALSE(commands.empty());
    for (const std::string& command : commands) {
        std::string escaped;  // troff's hyphens
        for (const char c : command)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        // The closing quote is left out of the search because a synopsis may follow the name.
        EXPECT_NE(page.find(".SS \"" + escaped), std::string::npos) << command;
    }
    for (const char* section :
         {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n", ".SH COMMANDS\n",
          ".SH \"EXIT STATUS\"\n", ".SH EXAMPLES\n", ".SH \"SEE ALSO\"\n"})
        EXPECT_THAT(page, HasSubstr(section));
    EXPECT_THAT(page, HasSubstr(".SH \"EXIT STATUS\"\n0 "));
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage,
                         testing::Values(Page{"kasysconfig", ToolPath()}, Page{"xmdx", XmdxPath()}),
                         [](const testing::TestParamInfo<Page>& info) {
                             // The name becomes part of the test's name, which GoogleTest limits
                             // to letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// What the help says of a command is what the page says, in troff's form.
TEST(KasysconfigManualPage, SaysWhatTheHelpSays) {
    const std::string page = RunProgram({ToolPath(), "--manual-page"}).out;
    EXPECT_THAT(page, HasSubstr(".SS \"find\\-order TYPE [\\-\\-project PROJECT] [\\-\\-spec "
                                "SPEC]\"\nresource search order of a resource type\n"));
    EXPECT_THAT(page, HasSubstr(".TP\n\\fB\\-\\-config\\fR \\fIDIR\\fR\nconfiguration root, an "
                                "existing folder (default: the sample configuration)\n"));
    // Characters beyond ASCII as groff's escapes, in every locale the same.
    EXPECT_THAT(page, HasSubstr("\\fIGROUP\\fR\nthe group's name; empty or left out: "
                                "\\[u9ED8]\\[u8BA4]\n"));
    // Searched with the hyphen escaped, as the page writes it; a plain hyphen would let a listed
    // option go unnoticed.
    EXPECT_THAT(page, testing::Not(HasSubstr("manual\\-page")));
    EXPECT_THAT(page, testing::Not(HasSubstr("bash\\-completion")));
}

}  // namespace
}  // namespace kasys::test
