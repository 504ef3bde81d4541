#pragma once

#include <optional>
#include <string>

namespace kasys::tool {

// The options of every command, before or after the command's name.
struct ProgramOptions {
    std::optional<std::string> config;  // configuration root (an existing folder)
    std::optional<std::string> paths;   // key=path overrides of the path table
    std::optional<std::string> plugin;  // the plug-in library
    std::optional<std::string> log;     // log file, "-" for standard error
    bool json = false;
    bool showOrigin = false;  // each part of a look-up's answer with its place
};

}  // namespace kasys::tool
