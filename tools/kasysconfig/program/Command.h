#pragma once

// Commands of the host program. Each command lives in a source file of its own
// group and registers itself with a static CommandRegistration:
//
//   const CommandRegistration kUnits{{"units", "unit drop-down list of a group", DeclareUnits}};
//
// Its Declare function adds the command's arguments and options to its CLI11
// sub-command and returns what answers from their values once the command
// line is read. The answer is a JSON object; the program prints it as JSON
// with --json, otherwise as text (Json::ToText without "found", or the
// command's own text when it sets CommandResult::text).

#include <atl/CString.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sysconfig/BaseSysPathConfig.h>

#include "service/IKaSysConfigService.h"
#include "tools/cli/UsageError.h"
#include "tools/kasysconfig/program/Json.h"
#include "tools/kasysconfig/program/PluginErrorLog.h"

namespace CLI {
class App;
}

namespace kasys::tool {

// A wrong use of the command line: exit 2, the message and the command's
// usage on stderr.
using cli::UsageError;

// A configuration object that cannot be had: exit 3, the message on stderr.
class CommandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandResult {
    Json json = Json::MakeObject();
    // Text printed without --json instead of json.ToText(), when set.
    std::optional<std::string> text;
    // Printed on standard error, one line each, before the answer; they do
    // not change the exit status.
    std::vector<std::string> warnings;
    // The program's exit status once the answer is printed.
    int exitStatus = 0;
};

struct CommandContext {
    IKaSysConfigService& service;
    // The host's path table, the one the plug-in's loaders ask.
    CBaseSysPathConfig& paths;
    // Whether the answer is printed as JSON (--json) or as text: a command
    // whose two forms are costly to build may build only the one printed.
    bool json = false;
    // Whether long work may show its progress on standard error (when that is
    // a terminal): not with --json, nor when the log goes to standard error.
    bool progress = false;
    // The errors that the plug-in logs while the command runs.
    const PluginErrorLog* pluginErrors = nullptr;
    // --paths: the overrides of the path table, for tables a command makes itself.
    std::optional<std::string> pathsFile;
    // --show-origin of a look-up: each part of the answer names the place it came from.
    bool showOrigin = false;
};

// Runs `call`; CommandFailure with the message of the first error that the
// plug-in logs meanwhile.
template <class Call>
void FailOnPluginError(const CommandContext& context, Call&& call) {
    const std::size_t before = context.pluginErrors ? context.pluginErrors->Count() : 0;
    call();
    if (!context.pluginErrors)
        return;
    const std::vector<std::string> errors = context.pluginErrors->Since(before);
    if (!errors.empty())
        throw CommandFailure(errors.front());
}

// What answers a command from the values of its arguments.
using CommandRun = std::function<CommandResult(CommandContext& context)>;

struct CommandSpec {
    // A look-up answers from the entries of the configuration and takes
    // --show-origin; other commands (a summary, a check, a write) do not.
    enum class Kind { kOther, kLookUp };

    const char* name;
    const char* description;  // one line
    // Adds the command's arguments and options to `command`, bound to the
    // state that the returned function answers from.
    CommandRun (*declare)(CLI::App& command);
    Kind kind = Kind::kOther;
};

inline constexpr CommandSpec::Kind kLookUp = CommandSpec::Kind::kLookUp;

class CommandRegistration {
public:
    explicit CommandRegistration(CommandSpec spec);
};

// Registered commands, ordered by name.
const std::vector<CommandSpec>& RegisteredCommands();

// Helpers for commands.
inline CString FromUtf8(const std::string& text) {
    return CString::FromUtf8(text);
}
using ::ToUtf8;  // the one of CString.h, which argument lookup finds as well

// The accessor's object, or CommandFailure "<accessor>: not available" when it
// returns null. A loom::Exception it throws passes on (exit 3 with its message).
template <class T>
T& Require(T* object, const char* accessor) {
    if (!object)
        throw CommandFailure(std::string(accessor) + ": not available");
    return *object;
}

// Declares one required argument `name` on `command` and answers by `answer`
// from its value.
CommandRun DeclareOneArgument(CLI::App& command, const char* name, const char* description,
                              CommandResult (*answer)(CommandContext&, const std::string&));

// A look-up's answer: "found" first in the JSON; without --json, the one line
// `missing` ("no unit group \"设备\"") when nothing was found, and the lines of
// what was found otherwise.
CommandResult LookUpResult(bool found, const std::string& missing);
// `text` in double quotes, for the lines of the answers.
std::string Quoted(const std::string& text);

}  // namespace kasys::tool
