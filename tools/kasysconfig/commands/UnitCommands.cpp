// Commands of the unit drop-down lists.

#include <atl/CSimpleArray.h>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// Text: the units one per line; a note when the group is missing or empty.
std::string UnitListText(const std::string& group, bool found, const Json::Array& units) {
    if (!found)
        return "no unit group \"" + group + "\"\n";
    if (units.empty())
        return "(no units)\n";
    std::string text;
    for (const Json& unit : units)
        text += std::get<std::string>(unit.value()) + "\n";
    return text;
}

CommandResult RunUnits(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    const std::string group = args.Positional(0, "");

    CSimpleArray<CString> units;
    const bool found = Require(context.service.GetUnitConfig(), "GetUnitConfig")
                           .GetUnitList(units, FromUtf8(group));
    Json::Array list;
    for (const CString& unit : units)
        list.emplace_back(ToUtf8(unit));

    CommandResult result;
    result.text = UnitListText(group.empty() ? "默认" : group, found, list);
    result.json.Set("found", found);
    result.json.Set("units", std::move(list));
    return result;
}

const CommandRegistration kUnits{
    {"units", "units [GROUP]", "unit drop-down list of a group (default: 默认)", RunUnits}};

}  // namespace
}  // namespace kasys::tool
