#include "tools/kasysconfig/program/Program.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "tools/kasysconfig/program/Command.h"
#include "tools/kasysconfig/program/LogInstallation.h"
#include "tools/kasysconfig/program/PluginFileError.h"
#include "tools/kasysconfig/program/PluginHost.h"
#include "tools/kasysconfig/program/ProgramCommandLine.h"
#include "tools/kasysconfig/program/ProgramLocations.h"

namespace kasys::tool {
namespace {

constexpr int kAnswered = 0;
constexpr int kUsageError = 2;
constexpr int kFailure = 3;

int ReportUsageError(const UsageError& error, const ProgramCommandLine& line) {
    std::cerr << "kasysconfig: " << error.what() << "\n" << line.Usage();
    return kUsageError;
}

// The message as it is; where it names a file, that file's path follows on a
// line of its own as the file system sees it.
int ReportFailure(const std::string& message) {
    std::cerr << "kasysconfig: " << message << "\n";
    if (const std::optional<std::string> file = FileOfPluginError(message))
        std::cerr << "kasysconfig: the file: " << *file << "\n";
    return kFailure;
}

void PrintWarnings(const CommandResult& result) {
    for (const std::string& warning : result.warnings)
        std::cerr << "kasysconfig: warning: " << warning << "\n";
}

// Writes `text` to standard output; throws CommandFailure when it cannot be
// written whole (a full disk, a closed pipe).
void Print(const std::string& text) {
    errno = 0;
    std::cout << text;
    std::cout.flush();
    if (!std::cout) {
        const int error = errno;
        std::cout.clear();
        throw CommandFailure(std::string("cannot write the answer: ") +
                             (error ? std::strerror(error) : "output error"));
    }
}

// As text, a look-up that found something shows what it found, and "found"
// is left out; what says that nothing was found is the command's own text.
std::string AnswerText(const CommandResult& result, bool json) {
    if (json)
        return result.json.Serialize() + "\n";
    if (result.text)
        return *result.text;
    Json shown = result.json;
    return shown.Erase("found").ToText();
}

// Runs the command. An error that the plug-in raised (loom::Exception from a
// loader, say) leaves here as a CommandFailure with its message: the caught
// exception object may depend on the plug-in's code (its virtual table, its
// destructor) and must be gone before the plug-in is unloaded.
CommandResult RunCommand(const CommandRun& run, CommandContext& context) {
    try {
        return run(context);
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
// A log that lost messages fails the run: nobody would learn of them.
CommandResult RunHosted(const ProgramOptions& options, const CommandRun& run) {
    const LogInstallation logging(options.log);
    PluginHost host(options.config.value_or(DefaultConfigRoot()), options.paths,
                    options.plugin.value_or(DefaultPluginPath()));
    CommandContext context{host.Service(),
                           host.Paths(),
                           options.json,
                           !options.json && options.log != "-",
                           &logging.PluginErrors(),
                           options.paths,
                           options.showOrigin};
    CommandResult result = RunCommand(run, context);
    host.Unload();
    if (const std::optional<std::string> lost = logging.LostMessages())
        throw CommandFailure(*lost);
    return result;
}

int Answer(const ProgramCommandLine& line) {
    const CommandResult result = RunHosted(line.Options(), line.ChosenRun());
    PrintWarnings(result);
    Print(AnswerText(result, line.Options().json));
    return result.exitStatus;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
    ProgramCommandLine line;
    try {
        switch (line.Parse(args)) {
            case cli::Request::kHelp:
                Print(line.Help());
                return kAnswered;
            case cli::Request::kVersion:
                Print(line.Version());
                return kAnswered;
            case cli::Request::kManualPage:
                Print(line.ManualPage());
                return kAnswered;
            case cli::Request::kBashCompletion:
                Print(line.BashCompletion());
                return kAnswered;
            case cli::Request::kRun:
                break;
        }
        return Answer(line);
    } catch (const UsageError& error) {
        return ReportUsageError(error, line);
    } catch (const std::exception& error) {
        // CommandFailure, a configuration object's error, MeridolException
        // (the plug-in cannot be loaded, the log file cannot be opened).
        return ReportFailure(error.what());
    }
}

}  // namespace kasys::tool
