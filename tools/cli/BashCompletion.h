#pragma once

// The bash completion script of a program, made from its command line: its
// commands, the options of the program and of each command, and the values
// that options and arguments take where they are marked (ValueCompletion.h).
// Sourced by bash (bash-completion loads it on first use), it completes
//   PROGRAM [OPTIONS] COMMAND [ARGS...]
// with the program's options before or after the command, "--opt value" and
// "--opt=value", and "--" ending the options.

#include <CLI/CLI.hpp>

#include <string>

namespace kasys::cli {

std::string BashCompletion(CLI::App& app);

}  // namespace kasys::cli
