#pragma once

// The help of both programs: the usage line first ("usage: kasysconfig
// [OPTIONS] COMMAND [ARGS...]"), then what the program or command does, its
// arguments and options, and the commands, each listed by its synopsis.

#include <CLI/CLI.hpp>

#include <string>

namespace kasys::cli {

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_subcommand(const CLI::App* command) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

// A command's name with its own arguments and options, as the list of
// commands shows it: "find-order TYPE [--project PROJECT] [--spec SPEC]".
std::string Synopsis(const CLI::App& command);
// "usage: kasysconfig [OPTIONS] units [GROUP]" for a command,
// "usage: kasysconfig [OPTIONS] COMMAND [ARGS...]" for the program; with its
// line end.
std::string UsageLine(const CLI::App& app);

}  // namespace kasys::cli
