/*
 * Stores in a CLI11 option what the shell may offer for its value, and reads it back. The marking
 * functions all end in Mark, which adds a validator whose name carries the data; CompletionOf
 * searches the validators of an option for such a name and has Unmark parse it. Both directions
 * share the prefix and KindName, so a new kind needs its name there and a place in the list Unmark
 * tries.
 */
#include "tools/cli/ValueCompletion.h"

#include <sstream>

namespace kasys::cli {
namespace {

// The mark is a validator that lets every value pass; its name holds the
// kind and the words, one a line, as CLI11 gives a validator nothing else
// that can be read back.
constexpr const char* kMarkPrefix = "completion\n";

std::string KindName(ValueCompletion::Kind kind) {
    switch (kind) {
        case ValueCompletion::Kind::kFile:
            return "file";
        case ValueCompletion::Kind::kFolder:
            return "folder";
        case ValueCompletion::Kind::kWords:
            return "words";
        case ValueCompletion::Kind::kText:
            break;
    }
    return "text";
}

CLI::Option* Mark(CLI::Option* option, const ValueCompletion& completion) {
    // For the words a and b the name is "completion", "words", "a", "b" on four lines; a word must
    // hold no line break, or Unmark reads it as two.
    std::string name = kMarkPrefix + KindName(completion.kind);
    for (const std::string& word : completion.words)
        name += "\n" + word;
    option->check(CLI::Validator([](const std::string&) { return std::string(); }, "", name));
    return option;
}

ValueCompletion Unmark(const std::string& name) {
    std::istringstream lines(name.substr(std::string(kMarkPrefix).size()));
    std::string kind;
    std::getline(lines, kind);
    ValueCompletion completion;
    // kText is not tried, as it is the default that stays when nothing matches.
    for (const auto candidate : {ValueCompletion::Kind::kFile, ValueCompletion::Kind::kFolder,
                                 ValueCompletion::Kind::kWords}) {
        if (kind == KindName(candidate))
            completion.kind = candidate;
    }
    for (std::string word; std::getline(lines, word);)
        completion.words.push_back(word);
    return completion;
}

}  // namespace

CLI::Option* CompletesFiles(CLI::Option* option) {
    return Mark(option, {ValueCompletion::Kind::kFile, {}});
}

CLI::Option* CompletesFolders(CLI::Option* option) {
    return Mark(option, {ValueCompletion::Kind::kFolder, {}});
}

CLI::Option* CompletesWords(CLI::Option* option, const std::vector<std::string>& words) {
    return Mark(option, {ValueCompletion::Kind::kWords, words});
}

CLI::Option* OneOf(CLI::Option* option, const std::vector<std::string>& words) {
    // This validator does the rejecting, since the mark accepts every value.
    option->check(CLI::IsMember(words).description(""));
    return CompletesWords(option, words);
}

ValueCompletion CompletionOf(CLI::Option& option) {
    // Past the last validator get_validator throws, which ends the search; of several marks the
    // one with the lowest index counts.
    for (int index = 0;; ++index) {
        const CLI::Validator* validator = nullptr;
        try {
            validator = option.get_validator(index);
        } catch (const CLI::OptionNotFound&) {
            return {};
        }
        if (validator->get_name().starts_with(kMarkPrefix))
            return Unmark(validator->get_name());
    }
}

}  // namespace kasys::cli
