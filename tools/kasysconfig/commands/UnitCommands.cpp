// Commands of the unit drop-down lists.

#include <atl/CSimpleArray.h>
#include <CLI/CLI.hpp>

#include <memory>

#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// Text: the units one per line; a note when the group is missing or empty.
std::string UnitListText(const std::string& group, bool found, const Json::Array& units) {
    // A missing group is told apart from a group that exists without units, so this test has to
    // come first.
    if (!found)
        return "no unit group " + Quoted(group) + "\n";
    if (units.empty())
        return "(no units)\n";
    std::string text;
    // The get relies on Units having stored each unit as a string; a Json of another kind would
    // throw here.
    for (const Json& unit : units)
        text += std::get<std::string>(unit.value()) + "\n";
    return text;
}

// The configuration is asked with the group as given, even when empty. Only the shown text and the
// origin key put 默认 in its place.
CommandResult Units(CommandContext& context, const std::string& group) {
    CSimpleArray<CString> units;
    const bool found = Require(context.service.GetUnitConfig(), "GetUnitConfig")
                           .GetUnitList(units, FromUtf8(group));
    Json::Array list;
    for (const CString& unit : units)
        list.emplace_back(ToUtf8(unit));

    CommandResult result;
    // The text is made before the list is moved into the JSON. Its one unit per line is what lets
    // AddList pair lines with parts.
    result.text = UnitListText(group.empty() ? "默认" : group, found, list);
    result.json.Set("found", found);
    result.json.Set("units", std::move(list));
    AnswerOrigins(context, "GetUnitConfig").AddList(result, {group.empty() ? "默认" : group});
    return result;
}

CommandRun DeclareUnits(CLI::App& command) {
    auto group = std::make_shared<std::string>();
    // Not required, so a group left out reaches Units as the empty text.
    command.add_option("GROUP", *group, "the group's name; empty or left out: 默认");
    return [group](CommandContext& context) { return Units(context, *group); };
}

const CommandRegistration kUnits{
    {"units", "unit drop-down list of a group", DeclareUnits, kLookUp}};

}  // namespace
}  // namespace kasys::tool
