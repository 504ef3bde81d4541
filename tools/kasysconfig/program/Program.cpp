#include "tools/kasysconfig/program/Program.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/kasysconfig/program/Command.h"
#include "tools/kasysconfig/program/LogInstallation.h"
#include "tools/kasysconfig/program/PluginHost.h"
#include "tools/kasysconfig/program/ProgramLocations.h"
#include "tools/kasysconfig/program/ProgramOptions.h"
#include "tools/kasysconfig/program/Usage.h"

namespace kasys::tool {
namespace {

constexpr int kAnswered = 0;
constexpr int kUsageError = 2;
constexpr int kFailure = 3;

const CommandSpec& FindCommand(const std::string& name) {
    for (const CommandSpec& command : RegisteredCommands()) {
        if (name == command.name)
            return command;
    }
    throw UsageError("unknown command " + name);
}

int ReportUsageError(const UsageError& error) {
    std::cerr << "kasysconfig: " << error.what() << "\n\n" << UsageText();
    return kUsageError;
}

int ReportFailure(const char* message) {
    std::cerr << "kasysconfig: " << message << "\n";
    return kFailure;
}

// Writes the answer to standard output; throws CommandFailure when it cannot
// be written whole (a full disk, a closed pipe).
void PrintResult(const CommandResult& result, bool json) {
    errno = 0;
    if (json)
        std::cout << result.json.Serialize() << "\n";
    else
        std::cout << (result.text ? *result.text : result.json.ToText());
    std::cout.flush();
    if (!std::cout) {
        const int error = errno;
        std::cout.clear();
        throw CommandFailure(std::string("cannot write the answer: ") +
                             (error ? std::strerror(error) : "output error"));
    }
}

// Runs the command. An error that the plug-in raised (loom::Exception from a
// loader, say) leaves here as a CommandFailure with its message: the caught
// exception object may depend on the plug-in's code (its virtual table, its
// destructor) and must be gone before the plug-in is unloaded.
CommandResult RunCommand(const CommandSpec& command, CommandContext& context) {
    try {
        return command.run(context);
    } catch (const UsageError&) {
        throw;
    } catch (const CommandFailure&) {
        throw;
    } catch (const std::exception& error) {
        throw CommandFailure(error.what());
    }
}

// Loads the plug-in, runs the command and unloads the plug-in again before
// the answer is printed, so that the log holds the whole life of the plug-in.
CommandResult RunHosted(const ProgramOptions& options, const CommandSpec& command) {
    const LogInstallation logging(options.log);
    PluginHost host(options.config.value_or(DefaultConfigRoot()), options.paths,
                    options.plugin.value_or(DefaultPluginPath()));
    CommandContext context{host.Service(), options.args, host.Paths(), options.json,
                           &logging.PluginErrors()};
    CommandResult result = RunCommand(command, context);
    host.Unload();
    return result;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
    try {
        const ProgramOptions options = ParseProgramOptions(args);
        if (options.help) {
            PrintResult(CommandResult{.json = Json::MakeObject(), .text = UsageText()}, false);
            return kAnswered;
        }
        const CommandSpec& command = FindCommand(options.command);
        const CommandResult result = RunHosted(options, command);
        PrintResult(result, options.json);
        return result.exitStatus;
    } catch (const UsageError& error) {
        return ReportUsageError(error);
    } catch (const std::exception& error) {
        // CommandFailure, a configuration object's error, MeridolException
        // (the plug-in cannot be loaded, the log file cannot be opened).
        return ReportFailure(error.what());
    }
}

}  // namespace kasys::tool
