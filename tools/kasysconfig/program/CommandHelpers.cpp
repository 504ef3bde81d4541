/*
 * Small building blocks that commands share: binding a single required argument, starting a
 * look-up's answer and quoting names in messages.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {

CommandRun DeclareOneArgument(CLI::App& command, const char* name, const char* description,
                              CommandResult (*answer)(CommandContext&, const std::string&)) {
    auto argument = std::make_shared<std::string>();
    command.add_option(name, *argument, description)->required();
    return [argument, answer](CommandContext& context) { return answer(context, *argument); };
}

CommandResult LookUpResult(bool found, const std::string& missing) {
    CommandResult result;
    result.json.Set("found", found);
    // On success the text stays unset, so that members the caller adds to the JSON later are what
    // gets printed.
    if (!found)
        result.text = missing + "\n";
    return result;
}

std::string Quoted(const std::string& text) {
    // Quotes inside the text are not escaped; this is for readable lines, not for JSON.
    return "\"" + text + "\"";
}

}  // namespace kasys::tool
