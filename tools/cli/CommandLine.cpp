#include "tools/cli/CommandLine.h"

#include <atl/CString.h>

#include <algorithm>
#include <memory>

#include "tools/cli/HelpFormatter.h"

namespace kasys::cli {
namespace {

constexpr const char* kManualPageFlag = "--manual-page";
constexpr const char* kBashCompletionFlag = "--bash-completion";

bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// An argument is a text of the configuration or a path: one that is not
// UTF-8 would reach them altered.
void RefuseTextsThatAreNotUtf8(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (!IsUtf8(arg))
            throw UsageError("argument \"" + PrintableUtf8(arg) + "\" is not UTF-8");
    }
}

bool IsOptionOf(const CLI::App& app, const std::string& name) {
    if (app.get_option_no_throw(name))
        return true;
    const std::vector<const CLI::App*> commands = app.get_subcommands({});
    return std::any_of(commands.begin(), commands.end(), [&](const CLI::App* command) {
        return command->get_option_no_throw(name) != nullptr;
    });
}

// "--opt=" with nothing after it: CLI11 would take the next argument as the
// value. Arguments after "--" are no options.
void RefuseEmptyValues(const CLI::App& app, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--")
            return;
        if (arg.starts_with("--") && arg.size() > 3 && arg.back() == '=' &&
            arg.find('=') == arg.size() - 1) {
            const std::string name = arg.substr(0, arg.size() - 1);
            if (IsOptionOf(app, name))
                throw UsageError("option " + name + " needs a value");
        }
    }
}

// CLI11 keeps what no option, argument or command took (and the "--" that
// ends the options); each is a wrong use, named by the first of them.
void RefuseLeftOvers(const CLI::App& app) {
    std::vector<std::string> left = app.remaining(true);
    std::erase(left, "--");
    if (left.empty())
        return;
    const std::string& first = left.front();
    if (LooksLikeOption(first))
        throw UsageError("unknown option " + first);
    if (&ChosenCommand(app) == &app)
        throw UsageError("unknown command " + first);
    throw UsageError("unexpected argument " + first);
}

// An option with a value, of the program or of the chosen command, given more
// than once. (A flag given twice is only said twice.)
const CLI::Option* RepeatedOption(const CLI::App& app) {
    for (const CLI::App* owner : {&app, &ChosenCommand(app)}) {
        for (const CLI::Option* option : owner->get_options()) {
            if (option->get_expected_max() > 0 && option->count() > 1)
                return option;
        }
    }
    return nullptr;
}

// CLI11 words a wrong number of values for the parser ("--config: 1 required
// DIR missing"); the two cases of a command line are said plainly.
std::string MismatchMessage(const CLI::App& app, const std::vector<std::string>& args,
                            const CLI::ArgumentMismatch& error) {
    if (const CLI::Option* repeated = RepeatedOption(app))
        return "option " + repeated->get_name() + " is given " + std::to_string(repeated->count()) +
               " times; give it once";
    // A value is missing only when the arguments end: elsewhere the next one
    // is taken as the value.
    if (!args.empty() && LooksLikeOption(args.back()))
        return "option " + args.back() + " needs a value";
    return error.what();
}

Request ReadArguments(CLI::App& app, const std::vector<std::string>& args) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return Request::kHelp;
    } catch (const CLI::CallForAllHelp&) {
        return Request::kHelp;
    } catch (const CLI::CallForVersion&) {
        return Request::kVersion;
    } catch (const CLI::ArgumentMismatch& error) {
        throw UsageError(MismatchMessage(app, args, error));
    } catch (const CLI::RequiredError& error) {
        // "-n" in place of a required NAME is an unknown option, as it is
        // where nothing is required.
        RefuseLeftOvers(app);
        throw UsageError(error.what());
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (app.count(kManualPageFlag) > 0)
        return Request::kManualPage;
    if (app.count(kBashCompletionFlag) > 0)
        return Request::kBashCompletion;
    RefuseEmptyValues(app, args);
    RefuseLeftOvers(app);
    if (&ChosenCommand(app) == &app)
        throw UsageError("no command given");
    return Request::kRun;
}

}  // namespace

void SetUpProgram(CLI::App& app) {
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", KASYS_VERSION, "print the version and exit");
    app.set_help_flag("-h,--help", "print this help and exit");
    // Hidden (no group): they are for the build, not for users.
    app.add_flag(kManualPageFlag)
        ->description("write the manual page (man(7)) and exit")
        ->group("");
    app.add_flag(kBashCompletionFlag)
        ->description("write the bash completion script and exit")
        ->group("");
    // Inherited by the commands: a program option after a command reaches the
    // program, and what nothing takes is left over instead of refused, so
    // that RefuseLeftOvers can name it.
    app.fallthrough();
    app.allow_extras();
    app.require_subcommand(0, 1);
}

void SetUpCommand(CLI::App& command) {
    command.group("Commands");
    command.set_help_flag("-h,--help", "print the help of this command and exit");
}

Request Parse(CLI::App& app, const std::vector<std::string>& args) {
    RefuseTextsThatAreNotUtf8(args);
    try {
        return ReadArguments(app, args);
    } catch (const UsageError&) {
        // Where "--opt=" took the next argument, what went wrong after it
        // follows from that.
        RefuseEmptyValues(app, args);
        throw;
    }
}

const CLI::App& ChosenCommand(const CLI::App& app) {
    const std::vector<const CLI::App*> chosen =
        app.get_subcommands([](const CLI::App* command) { return command->parsed(); });
    return chosen.empty() ? app : *chosen.front();
}

std::string UsageOfChosen(const CLI::App& app) {
    const CLI::App& chosen = ChosenCommand(app);
    const std::string help = &chosen == &app ? app.get_name() + " --help"
                                             : app.get_name() + " " + chosen.get_name() + " --help";
    return UsageLine(chosen) + "Run \"" + help + "\" for more.\n";
}

// CLI::App::help hands over to the chosen command itself.
std::string HelpOfChosen(const CLI::App& app) {
    return app.help();
}

std::string VersionText(const CLI::App& app) {
    return app.get_name() + " " + VersionNumber() + "\n";
}

std::string VersionNumber() {
    return KASYS_VERSION;
}

}  // namespace kasys::cli
