#pragma once

// The command line that both programs share: `PROGRAM [OPTIONS] COMMAND
// [ARGS...]`, where the program's options may also follow the command, every
// option takes "--opt value" and "--opt=value", and each command has its own
// --help. Built on a CLI::App to which the program adds its options and its
// commands.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "tools/cli/UsageError.h"

namespace kasys::cli {

// What a command line asks for. kManualPage and kBashCompletion are the
// requests of the build, which makes the manual page and the completion
// script from the command line itself (the hidden --manual-page and
// --bash-completion).
enum class Request { kRun, kHelp, kVersion, kManualPage, kBashCompletion };

// Gives `app` the programs' common form: the help layout of HelpFormatter,
// --help and --version, at most one command, and the program's options
// taken after the command as well. Call before adding options and commands.
void SetUpProgram(CLI::App& app);
// Makes `command` one of the program's commands, listed under "Commands".
void SetUpCommand(CLI::App& command);

// Reads `args` (without the program name) with `app`. kHelp, kVersion,
// kManualPage or kBashCompletion when one of them was asked for, kRun when a
// command was given and every argument is taken. UsageError otherwise: an
// argument that is not UTF-8, no command, an unknown command, option or
// argument (named), an option without its value (also "--opt=" with nothing
// after it), or CLI11's message for a malformed value.
Request Parse(CLI::App& app, const std::vector<std::string>& args);

// The command that the arguments chose (during or after Parse); `app` itself
// when none was.
const CLI::App& ChosenCommand(const CLI::App& app);
// For a usage error: the usage line of the chosen command (or the program's)
// and where its help is.
std::string UsageOfChosen(const CLI::App& app);
// The help of the chosen command, or the program's help with every command.
std::string HelpOfChosen(const CLI::App& app);
// "kasysconfig 1.0.0.1": the program's name and the project's version.
std::string VersionText(const CLI::App& app);
// "1.0.0.1": the project's version.
std::string VersionNumber();

}  // namespace kasys::cli
