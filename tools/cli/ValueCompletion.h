#pragma once

// What the shell offers for the value of an option or argument: file names,
// folder names, or a list of words. The programs mark their options and
// arguments where they declare them; the bash completion script is made from
// these marks (BashCompletion.h). Unmarked values are free text.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace kasys::cli {

struct ValueCompletion {
    enum class Kind { kText, kFile, kFolder, kWords };

    Kind kind = Kind::kText;
    std::vector<std::string> words;  // for kWords
};

// Each marks `option` and returns it, for chaining.
CLI::Option* CompletesFiles(CLI::Option* option);
CLI::Option* CompletesFolders(CLI::Option* option);
CLI::Option* CompletesWords(CLI::Option* option, const std::vector<std::string>& words);
// Takes only one of `words` (a wrong value is a usage error naming them) and
// completes them.
CLI::Option* OneOf(CLI::Option* option, const std::vector<std::string>& words);

// The mark of `option`; kText when it has none.
ValueCompletion CompletionOf(CLI::Option& option);

}  // namespace kasys::cli
