/*
 * Splits an argument list in one pass from left to right: leading options, then the command's
 * name, then the rest, kept unread as the command's arguments.
 */
#include "tools/kasysconfig/program/ProgramOptions.h"

#include <utility>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

std::optional<std::string>* ValueOption(ProgramOptions& options, const std::string& name) {
    if (name == "--config")
        return &options.config;
    if (name == "--paths")
        return &options.paths;
    if (name == "--plugin")
        return &options.plugin;
    if (name == "--log")
        return &options.log;
    return nullptr;
}

bool IsOption(const std::string& arg) {
    // A lone "-" is not an option, so it ends the option loop.
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions options;
    std::size_t next = 0;
    // With {"--log", "-", "check", "x"}, "--log" takes "-" as its value, the loop stops at
    // "check", and args becomes {"x"}.
    for (; next < args.size() && IsOption(args[next]); ++next) {
        const std::string& arg = args[next];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg == "--json") {
            options.json = true;
            continue;
        }
        std::optional<std::string>* const value = ValueOption(options, arg);
        if (!value)
            throw UsageError("unknown option " + arg);
        // Tested before ++next reads the value, which is taken even if it begins with "-".
        if (next + 1 == args.size())
            throw UsageError("option " + arg + " needs a value");
        *value = args[++next];
    }
    if (next == args.size())
        throw UsageError("no command given");
    options.command = args[next];
    options.args.assign(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end());
    return options;
}

}  // namespace kasys::tool
