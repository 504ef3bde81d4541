/*
 * Builds usage lines and help pages from what is registered on a CLI::App, so that a new option or
 * argument of a command shows up in its help by itself. Synopsis is the shared piece: UsageLine
 * puts it after the program's name, and the command list shows it beside each description. CLI11
 * enters through make_help, which joins the parts overridden here with inherited ones.
 */
#include "tools/cli/HelpFormatter.h"

#include <algorithm>
#include <sstream>

namespace kasys::cli {
namespace {

// Lists wider than this put a command's description on a line of its own.
constexpr std::size_t kWidestSynopsisColumn = 34;

// CLI11 gives null for a help option that is not set up, and null equals no registered option.
bool IsHelpOption(const CLI::App& app, const CLI::Option* option) {
    return option == app.get_help_ptr() || option == app.get_help_all_ptr();
}

std::string OptionSynopsis(const CLI::Option& option) {
    std::string text = "[" + option.get_name(false, true);
    // An option without a type name, such as a flag, shows its names alone: "[--json]" beside
    // "[--spec SPEC]".
    if (!option.get_type_name().empty())
        text += " " + option.get_type_name();
    return text + "]";
}

std::string ArgumentSynopsis(const CLI::Option& argument) {
    const std::string name = argument.get_name(true, false);
    return argument.get_required() ? name : "[" + name + "]";
}

// The column in which the descriptions of `app`'s commands start.
std::size_t SynopsisColumn(const CLI::App& app) {
    // A widest synopsis of 20 characters gives column 24; one of 40 would give 44 and is held at
    // 34.
    std::size_t widest = 0;
    for (const CLI::App* command : app.get_subcommands({}))
        widest = std::max(widest, Synopsis(*command).size());
    // Two blanks before the synopsis, at least two after it.
    return std::min(widest + 4, kWidestSynopsisColumn);
}

}  // namespace

std::string Synopsis(const CLI::App& command) {
    std::string text = command.get_name();
    // Two passes put the arguments ahead of the options even when they were registered the other
    // way round.
    for (const CLI::Option* argument :
         command.get_options([](const CLI::Option* option) { return option->get_positional(); }))
        text += " " + ArgumentSynopsis(*argument);
    for (const CLI::Option* option : command.get_options([&](const CLI::Option* option) {
             return option->nonpositional() && !IsHelpOption(command, option);
         }))
        text += " " + OptionSynopsis(*option);
    return text;
}

std::string UsageLine(const CLI::App& app) {
    const CLI::App* const program = app.get_parent();
    if (!program)
        return "usage: " + app.get_name() + " [OPTIONS] COMMAND [ARGS...]\n";
    return "usage: " + program->get_name() + " [OPTIONS] " + Synopsis(app) + "\n";
}

HelpFormatter::HelpFormatter() {
    label("Positionals", "Arguments");
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode mode) const {
    if (mode == CLI::AppFormatMode::Sub)
        return make_expanded(app);
    // The usage line leads, where CLI11's own layout starts with the description.
    return make_usage(app, std::move(name)) + "\n" + make_description(app) + make_positionals(app) +
           make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string) const {
    return UsageLine(*app);
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
    std::stringstream out;
    // The column is worked out over all commands of the parent, so that the descriptions line up;
    // `command` must therefore have a parent.
    CLI::detail::format_help(out, Synopsis(*command), command->get_description(),
                             SynopsisColumn(*command->get_parent()));
    return out.str();
}

// Arguments are named by their placeholder alone ("GROUP", not "GROUP TEXT").
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    return option->get_positional() ? std::string() : CLI::Formatter::make_option_opts(option);
}

}  // namespace kasys::cli
