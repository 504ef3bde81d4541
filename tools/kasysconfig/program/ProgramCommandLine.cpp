/*
 * Turns the arguments into program options and one chosen command. The constructor declares the
 * program options, bound to the fields of options_, then adds a subcommand for each registered
 * CommandSpec and records the function that runs it in runs_. Parse must return kRun before
 * ChosenRun is called, because the choice is read from the parsed app_ and matched against runs_.
 * The manual page and the completion script are made from the same app_.
 */
#include "tools/kasysconfig/program/ProgramCommandLine.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/cli/BashCompletion.h"
#include "tools/cli/ManualPage.h"
#include "tools/cli/ValueCompletion.h"

namespace kasys::tool {
namespace {

constexpr const char* kDescription =
    "Loads the KaSystemConfig plug-in into a host, as the application would, and\n"
    "asks its configuration service: one command a run, its answer on standard\n"
    "output (text, or JSON with --json).";

// The statuses 0, 2 and 3 are constants in Program.cpp, so a change there needs a change here.
constexpr const char* kProgramFooter =
    "The options may come before or after the command, as \"--config DIR\" or\n"
    "\"--config=DIR\"; \"--\" makes everything after it an argument.\n"
    "\n"
    "Exit status: 0 answered (found or not), 1 check found an error or a\n"
    "warning, 2 usage error, 3 plug-in or configuration error.\n"
    "\n"
    "Run \"kasysconfig COMMAND --help\" for the arguments of a command.";

// This list is kept by hand: an option added in AddProgramOptions has to be named here too. It
// leaves out --show-origin, which Parse accepts for look-ups only.
constexpr const char* kCommandFooter =
    "The options of every command, before or after it: --config DIR,\n"
    "--paths FILE, --plugin FILE, --json, --log FILE|- (\"kasysconfig --help\").";

// What the manual page says beyond the help.
const cli::ManualText kManual{
    "query and check the configuration of the KaSystemConfig plug-in",
    {{"lib/KaSystemConfig.so",
      "the plug-in library that is loaded, beside the program's bin/ folder"},
     {"share/kasysconfig/config/",
      "the sample configuration, beside the program's bin/ folder: the default --config"}},
    {{"kasysconfig summary", "each configuration object of the sample configuration"},
     {"kasysconfig --json units 材料", "the unit drop-down list of the group 材料, as JSON"},
     {"kasysconfig --config /data/config check",
      "what the loaders would ignore or fail on in /data/config, one line a problem"},
     {"kasysconfig --config /data/config check --format sarif > check.sarif",
      "the same as a SARIF 2.1.0 log, for CI and code review tools"},
     {"kasysconfig find-order 清单 --project 建筑工程 --spec 土建",
      "the resource search order of bills for a project"}},
    {"xmdx(1)"}};

// --config: a folder that exists, as the plug-in finds nothing anywhere else.
std::string ExistingFolder(const std::string& path) {
    // CLI11 takes an empty string from a validator as success and other text as the error message.
    // With the error code argument, a path that cannot be examined yields false instead of an
    // exception, and so gets the same message as a missing folder.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return {};
    return "\"" + path + "\" is not an existing folder";
}

}  // namespace

ProgramCommandLine::ProgramCommandLine() : app_(kDescription, "kasysconfig") {
    cli::SetUpProgram(app_);
    app_.footer(kProgramFooter);
    AddProgramOptions();
    AddCommands();
}

void ProgramCommandLine::AddProgramOptions() {
    // The options write into options_ during parsing. One that is not given leaves its optional
    // field empty, which is how RunHosted knows to use the default folder or plug-in.
    cli::CompletesFolders(app_.add_option("--config", options_.config,
                                          "configuration root, an existing folder (default: the\n"
                                          "sample configuration)"))
        ->type_name("DIR")
        ->check(CLI::Validator(ExistingFolder, ""));
    cli::CompletesFiles(app_.add_option("--paths", options_.paths,
                                        "key=path lines that override the host's path table"))
        ->type_name("FILE");
    cli::CompletesFiles(app_.add_option("--plugin", options_.plugin,
                                        "the plug-in library (default: lib/KaSystemConfig.so\n"
                                        "beside bin/)"))
        ->type_name("FILE");
    app_.add_flag("--json", options_.json, "the answer as one JSON object on one line");
    app_.add_flag("--show-origin", options_.showOrigin,
                  "with a look-up: where each part of the answer comes from\n"
                  "(file:line:column; \"origin\" and \"replaces\" in JSON)");
    cli::CompletesFiles(app_.add_option("--log", options_.log,
                                        "append every host log message to FILE\n"
                                        "(-: standard error)"))
        ->type_name("FILE|-");
}

void ProgramCommandLine::AddCommands() {
    for (const CommandSpec& spec : RegisteredCommands()) {
        CLI::App* const command = app_.add_subcommand(spec.name, spec.description);
        cli::SetUpCommand(*command);
        command->footer(kCommandFooter);
        // `declare` receives the new subcommand and returns the function that later runs it, so it
        // has to be called before parsing. The subcommand's address, owned by app_, is the key by
        // which Chosen finds this entry.
        runs_.push_back({command, spec.declare(*command), spec.kind});
    }
}

std::string ProgramCommandLine::ManualPage() {
    return cli::ManualPage(app_, kManual);
}

std::string ProgramCommandLine::BashCompletion() {
    return cli::BashCompletion(app_);
}

cli::Request ProgramCommandLine::Parse(const std::vector<std::string>& args) {
    const cli::Request request = cli::Parse(app_, args);
    // The request is tested first because Chosen needs a chosen command, which only kRun promises.
    // A help request that also carries --show-origin therefore raises no error here.
    if (request == cli::Request::kRun && options_.showOrigin &&
        Chosen().kind != CommandSpec::Kind::kLookUp)
        throw UsageError("--show-origin is an option of the look-ups, not of " +
                         Chosen().command->get_name());
    return request;
}

const ProgramCommandLine::Run& ProgramCommandLine::Chosen() const {
    const CLI::App* const chosen = &cli::ChosenCommand(app_);
    // Matches by address, not by name. The result is dereferenced directly, which relies on
    // AddCommands recording each subcommand it adds; one added elsewhere would have no entry to
    // find.
    return *std::find_if(runs_.begin(), runs_.end(),
                         [chosen](const Run& run) { return run.command == chosen; });
}

const CommandRun& ProgramCommandLine::ChosenRun() const {
    return Chosen().run;
}

}  // namespace kasys::tool
