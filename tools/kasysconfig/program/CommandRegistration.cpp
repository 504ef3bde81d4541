#include <algorithm>
#include <cstring>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// Filled by the static registrations of the command files; sorted on first use
// of RegisteredCommands, after every registration has run.
std::vector<CommandSpec>& Registry() {
    static std::vector<CommandSpec> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(CommandSpec spec) {
    Registry().push_back(spec);
}

const std::vector<CommandSpec>& RegisteredCommands() {
    static const std::vector<CommandSpec> sorted = [] {
        std::vector<CommandSpec> commands = Registry();
        std::sort(commands.begin(), commands.end(), [](const CommandSpec& a, const CommandSpec& b) {
            return std::strcmp(a.name, b.name) < 0;
        });
        return commands;
    }();
    return sorted;
}

}  // namespace kasys::tool
