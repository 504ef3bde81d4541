/*
 * Sorts raw argument strings in one pass into positional arguments, flags and option values, which
 * the accessors then look up. The constructor throws UsageError for an unknown option or one
 * without its value. The number of positional arguments is checked only on request: a missing one
 * when Positional is called without a fallback, a surplus when ExpectAtMost is called.
 */
#include <algorithm>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool LooksLikeOption(const std::string& arg) {
    // The search from position 0 backwards is a test for the prefix. Texts such as "-" and "-x" do
    // not match and count as positional.
    return arg.size() > 2 && arg.rfind("--", 0) == 0;
}

}  // namespace

// "--" ends the options: everything after it is positional, so that a group
// or code that starts with "--" can still be asked for.
CommandArgs::CommandArgs(const std::vector<std::string>& args,
                         const std::vector<std::string>& options,
                         const std::vector<std::string>& flags) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !LooksLikeOption(arg)) {
            positional_.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        // Flags are tried first, so a name in both lists is a flag and takes no value.
        if (Contains(flags, name)) {
            flags_.push_back(name);
        } else if (Contains(options, name)) {
            if (i + 1 == args.size())
                throw UsageError("option " + arg + " needs a value");
            // The increment consumes the value, so it is not examined as an option itself: with
            // "log" among the options, "--log --x" stores the pair ("log", "--x").
            options_.emplace_back(name, args[++i]);
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
}

std::string CommandArgs::Positional(std::size_t index) const {
    // The index counts from 0 but the message from 1: index 0 is reported as "missing argument 1".
    if (index >= positional_.size())
        throw UsageError("missing argument " + std::to_string(index + 1));
    return positional_[index];
}

std::string CommandArgs::Positional(std::size_t index, const std::string& fallback) const {
    return index < positional_.size() ? positional_[index] : fallback;
}

void CommandArgs::ExpectAtMost(std::size_t count) const {
    if (positional_.size() > count)
        throw UsageError("too many arguments");
}

bool CommandArgs::Flag(const std::string& name) const {
    return Contains(flags_, name);
}

std::optional<std::string> CommandArgs::Option(const std::string& name) const {
    // Searching from the end lets the last of repeated options win: "--a 1 --a 2" gives "2".
    for (auto it = options_.rbegin(); it != options_.rend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return std::nullopt;
}

}  // namespace kasys::tool
