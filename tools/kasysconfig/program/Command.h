#pragma once

// Commands of the host program. Each command lives in a source file of its own
// group and registers itself with a static CommandRegistration:
//
//   const CommandRegistration kUnits{{"units", "units [GROUP]", "unit list of a group", RunUnits}};
//
// A command reads its arguments, asks the service and returns its answer as a
// JSON object; the program prints it as JSON with --json, otherwise as text
// (Json::ToText, or the command's own text when it sets CommandResult::text).

#include <atl/CString.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sysconfig/ISysConfigService.h>

#include "service/IKaSysConfigService.h"
#include "tools/kasysconfig/program/Json.h"
#include "tools/kasysconfig/program/PluginErrorLog.h"

namespace kasys::tool {

// A wrong use of the command line: exit 2, the message and the usage on stderr.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A configuration object that cannot be had: exit 3, the message on stderr.
class CommandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandResult {
    Json json = Json::MakeObject();
    // Text printed without --json instead of json.ToText(), when set.
    std::optional<std::string> text;
    // The program's exit status once the answer is printed.
    int exitStatus = 0;
};

struct CommandContext {
    IKaSysConfigService& service;
    // The command's own arguments (after its name), UTF-8.
    std::vector<std::string> args;
    // The host's path table, the one the plug-in's loaders ask.
    ISysPathConfig& paths;
    // Whether the answer is printed as JSON (--json) or as text: a command
    // whose two forms are costly to build may build only the one printed.
    bool json = false;
    // The errors that the plug-in logs while the command runs.
    const PluginErrorLog* pluginErrors = nullptr;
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

using CommandFunction = CommandResult (*)(CommandContext& context);

struct CommandSpec {
    const char* name;
    const char* synopsis;     // e.g. "units [GROUP]"
    const char* description;  // one line
    CommandFunction run;
};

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

// Positional arguments and "--flag" / "--option VALUE" options of a command.
class CommandArgs {
public:
    // `options` takes a value; `flags` do not. Unknown "--x" is a usage error.
    CommandArgs(const std::vector<std::string>& args, const std::vector<std::string>& options,
                const std::vector<std::string>& flags);
    // Positional argument `index`; UsageError when missing and no default.
    std::string Positional(std::size_t index) const;
    std::string Positional(std::size_t index, const std::string& fallback) const;
    std::size_t PositionalCount() const { return positional_.size(); }
    // UsageError when more than `count` positional arguments were given.
    void ExpectAtMost(std::size_t count) const;
    bool Flag(const std::string& name) const;
    std::optional<std::string> Option(const std::string& name) const;

private:
    std::vector<std::string> positional_;
    std::vector<std::string> flags_;
    std::vector<std::pair<std::string, std::string>> options_;
};

}  // namespace kasys::tool
