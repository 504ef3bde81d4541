#pragma once

// The command line of kasysconfig, read with CLI11:
//   kasysconfig [OPTIONS] COMMAND [ARGS...]
// where the options of every command (--config, --paths, --plugin, --json,
// --log, and --show-origin for a look-up) come before or after the command,
// and each registered command has its own arguments, options and --help.

#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

#include "tools/cli/CommandLine.h"
#include "tools/kasysconfig/program/Command.h"
#include "tools/kasysconfig/program/ProgramOptions.h"

namespace kasys::tool {

class ProgramCommandLine {
public:
    ProgramCommandLine();
    ProgramCommandLine(const ProgramCommandLine&) = delete;
    ProgramCommandLine& operator=(const ProgramCommandLine&) = delete;

    // Reads the arguments after the program name (cli::Parse).
    cli::Request Parse(const std::vector<std::string>& args);

    const ProgramOptions& Options() const { return options_; }
    // What answers the chosen command; once Parse gave kRun.
    const CommandRun& ChosenRun() const;

    // The help of the chosen command, or of the program.
    std::string Help() const { return cli::HelpOfChosen(app_); }
    // For a usage error: the usage line of the chosen command, or of the program.
    std::string Usage() const { return cli::UsageOfChosen(app_); }
    std::string Version() const { return cli::VersionText(app_); }
    // The manual page and the bash completion script of the program.
    std::string ManualPage();
    std::string BashCompletion();

private:
    void AddProgramOptions();
    void AddCommands();

    CLI::App app_;
    ProgramOptions options_;
    struct Run {
        const CLI::App* command;
        CommandRun run;
        CommandSpec::Kind kind;
    };
    // The chosen command's; once Parse gave kRun.
    const Run& Chosen() const;

    std::vector<Run> runs_;
};

}  // namespace kasys::tool
