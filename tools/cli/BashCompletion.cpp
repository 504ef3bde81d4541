/*
 * Turns a program's CLI::App into the text of a bash script. The options and arguments found in
 * the app become lines of shell case statements, and the two fixed script parts consult these at
 * completion time to decide what to offer. The generated functions answer by echoing words, so
 * their output format is a contract with the fixed main function. BashCompletion puts the pieces
 * together from helpers that return strings and share no state. Options and commands must be
 * registered before the call, as the app is read only then.
 */
#include "tools/cli/BashCompletion.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <vector>

#include "tools/cli/ValueCompletion.h"

namespace kasys::cli {
namespace {

// The parts of the script that are the same for every program; "@" stands
// for the prefix of the program's functions, "@commands" for its commands.
constexpr const char* kCompleteValue =
    R"(# Completes "$1" as a value of the kind "$2" (file, folder, words WORD...).
@_complete() {
    local cur=$1 kind=$2
    shift 2
    case $kind in
        file) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        folder) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
        words) mapfile -t COMPREPLY < <(compgen -W "$*" -- "$cur") ;;
    esac
}
)";

// The answers of the generated functions are left unquoted on purpose: "words a b" has to split
// into the kind and its words for @_complete. For "prog --config dir units" with the cursor on the
// next word, --config has a value kind and sets pending, dir clears it, units becomes the command,
// and argument 0 of units is completed. In "--config=di" the cursor word is "di" and the one
// before it "=", so the option is found two words back.
constexpr const char* kMain = R"(@() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local command= positional=0 dashes= pending= i word
    COMPREPLY=()
    # The words before the cursor: the command, the arguments after it, and
    # the options with the value each takes ("--opt=value" reaches bash as
    # "--opt", "=", "value").
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $pending ]]; then
            [[ $word == = ]] || pending=
            continue
        fi
        if [[ -z $dashes && $word == -* ]]; then
            if [[ $word == -- ]]; then
                dashes=1
            elif [[ -n $(@_option_value "$command" "$word") ]]; then
                pending=1
            fi
            continue
        fi
        if [[ -z $command ]]; then
            command=$word
        else
            ((positional++))
        fi
    done
    if [[ -n $pending ]]; then
        local option=$prev
        if [[ $cur == = ]]; then
            cur=
        elif [[ $prev == = ]]; then
            option=${COMP_WORDS[COMP_CWORD-2]}
        fi
        @_complete "$cur" $(@_option_value "$command" "$option")
    elif [[ -z $dashes && $cur == -* ]]; then
        @_complete "$cur" words $(@_options "$command")
    elif [[ -z $command ]]; then
        @_complete "$cur" words @commands
    else
        @_complete "$cur" $(@_argument_value "$command" "$positional")
    fi
}
)";

// CLI11 leaves options with an empty group out of the help, as SetUpProgram arranges for
// --manual-page; the same test keeps them out of the completion.
bool IsHidden(const CLI::Option& option) {
    return option.get_group().empty();
}

std::vector<CLI::Option*> OptionsOf(CLI::App& app) {
    return app.get_options(
        [](const CLI::Option* option) { return option->nonpositional() && !IsHidden(*option); });
}

std::vector<CLI::Option*> ArgumentsOf(CLI::App& app) {
    // The order matters: BashCompletion numbers the arguments by their place in this list, and the
    // script counts the words after the command in the same way.
    return app.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

// "--config -h --help": every name of the options.
std::string NamesOf(const std::vector<CLI::Option*>& options) {
    std::string names;
    for (const CLI::Option* option : options) {
        for (const std::string& name : option->get_snames())
            names += (names.empty() ? "-" : " -") + name;
        for (const std::string& name : option->get_lnames())
            names += (names.empty() ? "--" : " --") + name;
    }
    return names;
}

// A word in single quotes for the shell.
std::string ShellWord(const std::string& word) {
    // Within single quotes only the quote itself is special, so each one closes the string, adds
    // an escaped quote and opens the string again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// "file", "folder", "words a b" or "text": the kind of value `option` takes.
std::string ValueWords(CLI::Option& option) {
    const ValueCompletion completion = CompletionOf(option);
    switch (completion.kind) {
        case ValueCompletion::Kind::kFile:
            return "file";
        case ValueCompletion::Kind::kFolder:
            return "folder";
        case ValueCompletion::Kind::kWords: {
            std::string words = "words";
            for (const std::string& word : completion.words)
                words += " " + word;
            return words;
        }
        case ValueCompletion::Kind::kText:
            break;
    }
    // Free text still needs a non-empty answer: the script takes an empty one to mean a flag and
    // would count the option's value as a command or argument. @_complete has no case for "text",
    // so nothing is offered.
    return "text";
}

std::string CaseLine(const std::string& pattern, const std::string& answer) {
    return "        " + pattern + ") echo " + ShellWord(answer) + " ;;\n";
}

// For each option of `command` ("*": of the program) that takes a value, the
// case line of the kind of its value.
std::string OptionCases(const std::string& command, const std::vector<CLI::Option*>& options) {
    std::string cases;
    for (CLI::Option* option : options) {
        // A flag gets no line, so the script's lookup prints nothing and the next word is not
        // skipped as its value.
        if (option->get_expected_max() == 0)
            continue;
        std::string names;
        for (const std::string& name : option->get_snames())
            names += (names.empty() ? "" : "|") + command + "/-" + name;
        for (const std::string& name : option->get_lnames())
            names += (names.empty() ? "" : "|") + command + "/--" + name;
        // All names of an option share one line: -g and --group of command units, taking a file,
        // give the pattern units/-g|units/--group and the answer 'file'.
        cases += CaseLine(names, ValueWords(*option));
    }
    return cases;
}

std::string Function(const std::string& name, const std::string& comment,
                     const std::string& cases) {
    return "# " + comment + "\n" + name + "() {\n    case $1/$2 in\n" + cases + "    esac\n}\n";
}

std::string Replaced(std::string text, const std::string& prefix, const std::string& commands) {
    constexpr std::string_view kCommandsMark = "@commands";
    // "@commands" has to go first, since the second loop would turn its "@" into the prefix and
    // leave the mark unrecognizable. Both loops go on searching behind the inserted text, so a
    // replacement is not scanned again by the same loop.
    for (std::size_t at = text.find(kCommandsMark); at != std::string::npos;
         at = text.find(kCommandsMark, at + commands.size()))
        text.replace(at, kCommandsMark.size(), commands);
    for (std::size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + prefix.size()))
        text.replace(at, 1, prefix);
    return text;
}

}  // namespace

std::string BashCompletion(CLI::App& app) {
    const std::string program = app.get_name();
    // Characters that may not suit a shell function name become underscores: "my-tool" gives
    // "_my_tool". The cast is needed because std::isalnum is undefined for negative char values.
    std::string prefix = "_";
    for (const char c : program)
        prefix += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';

    const std::vector<CLI::Option*> programOptions = OptionsOf(app);
    std::string optionValues = OptionCases("*", programOptions);
    // The '' pattern answers while no command has been typed yet, when the script passes an empty
    // command.
    std::string options = "        '') echo " + ShellWord(NamesOf(programOptions)) + " ;;\n";
    std::string arguments;
    std::string commands;
    for (CLI::App* command : app.get_subcommands({})) {
        const std::string name = command->get_name();
        commands += (commands.empty() ? "" : " ") + name;
        const std::vector<CLI::Option*> own = OptionsOf(*command);
        optionValues = OptionCases(name, own) + optionValues;
        // After a command, -h and --help are the command's.
        std::vector<CLI::Option*> all = own;
        std::copy_if(programOptions.begin(), programOptions.end(), std::back_inserter(all),
                     [&](const CLI::Option* option) { return option != app.get_help_ptr(); });
        options += "        " + name + ") echo " + ShellWord(NamesOf(all)) + " ;;\n";
        int position = 0;
        for (CLI::Option* argument : ArgumentsOf(*command))
            arguments += CaseLine(name + "/" + std::to_string(position++), ValueWords(*argument));
    }

    std::string script = "# bash completion for " + program + ", made from its command line (" +
                         program + " --bash-completion)\n\n";
    script += Function(prefix + "_option_value",
                       "The kind of value that option \"$2\" takes after command \"$1\"; "
                       "nothing for a flag.",
                       optionValues) +
              "\n";
    script += "# The options of command \"$1\" (of the program when it is empty).\n" + prefix +
              "_options() {\n    case $1 in\n" + options + "    esac\n}\n\n";
    script +=
        Function(prefix + "_argument_value",
                 "The kind of value of argument \"$2\" (from 0) of command \"$1\".", arguments) +
        "\n";
    // Only the fixed parts pass through Replaced; the generated functions already carry the
    // prefix.
    script += Replaced(kCompleteValue, prefix, commands) + "\n";
    script += Replaced(kMain, prefix, commands) + "\n";
    script += "complete -F " + prefix + " " + program + "\n";
    return script;
}

}  // namespace kasys::cli
