/*
 * Builds the usage text from a fixed head and one line for each registered command. Two passes
 * over the same list align the descriptions: the first finds the longest synopsis, the second pads
 * to it.
 */
#include "tools/kasysconfig/program/Usage.h"

#include <algorithm>
#include <cstring>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// The options are listed here by hand, while the command lines come from RegisteredCommands.
constexpr const char* kHead =
    "usage: kasysconfig [--config DIR] [--paths FILE] [--plugin FILE] [--json] [--log FILE|-]\n"
    "                   COMMAND [ARGS...]\n"
    "       kasysconfig --help\n"
    "\n"
    "Loads the KaSystemConfig plug-in into a host, as the application would, and\n"
    "asks its configuration service.\n"
    "\n"
    "options (before the command):\n"
    "  --config DIR    configuration root (default: the bundled sample configuration)\n"
    "  --paths FILE    key=path lines that override the host's path table\n"
    "  --plugin FILE   plug-in library (default: lib/KaSystemConfig.so beside bin/)\n"
    "  --json          answer as one JSON object\n"
    "  --log FILE|-    write every host log message to FILE (- for standard error)\n"
    "  --help          this text\n"
    "\n"
    "exit status: 0 answered (found or not), 1 check found an error or a warning,\n"
    "2 usage error, 3 plug-in or configuration error\n"
    "\n"
    "commands:\n";

}  // namespace

std::string UsageText() {
    const std::vector<CommandSpec>& commands = RegisteredCommands();
    std::size_t width = 0;
    for (const CommandSpec& command : commands)
        width = std::max(width, std::strlen(command.synopsis));
    std::string text = kHead;
    for (const CommandSpec& command : commands) {
        const std::string synopsis = command.synopsis;
        // Synopses of 5 and 12 characters give a width of 12 and paddings of 9 and 2, so both
        // descriptions start after 16 characters. The width must cover every synopsis, or the
        // unsigned subtraction would wrap.
        text += "  " + synopsis + std::string(width - synopsis.size() + 2, ' ') +
                command.description + "\n";
    }
    return text;
}

}  // namespace kasys::tool
