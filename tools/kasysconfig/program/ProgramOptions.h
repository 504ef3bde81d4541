#pragma once

// The program's own options, which come before the command:
//   kasysconfig [--config DIR] [--paths FILE] [--plugin FILE] [--json] [--log FILE|-]
//               COMMAND [ARGS...]

#include <optional>
#include <string>
#include <vector>

namespace kasys::tool {

struct ProgramOptions {
    std::optional<std::string> config;  // configuration root; the sample one when absent
    std::optional<std::string> paths;   // key=path overrides of the path table
    std::optional<std::string>
        plugin;                      // the plug-in library; the one beside the program when absent
    std::optional<std::string> log;  // log file, "-" for standard error
    bool json = false;
    bool help = false;  // --help: the usage, nothing else is done
    std::string command;
    std::vector<std::string> args;  // the command's arguments
};

// Reads the arguments after the program name. UsageError for an unknown
// option, an option without its value, or no command (unless --help).
ProgramOptions ParseProgramOptions(const std::vector<std::string>& args);

}  // namespace kasys::tool
