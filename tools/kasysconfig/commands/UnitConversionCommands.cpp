// Commands of the standard unit conversion: replace unit names inside a text,
// or translate a whole amount-level unit.

#include <string>
#include <vector>

#include "config/CKaStandardUnitCfg.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

IKaStandardUnitCfg& StandardUnits(CommandContext& context) {
    return Require(context.service.GetStandardUnitCfg(), "GetStandardUnitCfg");
}

// The conversions say nothing of what they did: the answer is found when the
// text changed.
CommandResult Converted(const std::string& given, const CString& converted, const char* key,
                        const std::string& missing) {
    const std::string text = converted.ToUtf8();
    CommandResult result = LookUpResult(text != given, missing);
    result.json.Set(key, text);
    return result;
}

// The replacements that changed `given`, in the order they were applied: the
// old names in the order of the list under "ConvertSet", each replaced by the
// value of its entry as the conversion does.
std::vector<const CollectedEntry*> AppliedReplacements(const AnswerOrigins& origins,
                                                       const std::string& given) {
    std::vector<const CollectedEntry*> applied;
    const CollectedEntry* const order = origins.Find({"ConvertSet"});
    if (!order)
        return applied;
    CString text = FromUtf8(given);
    for (const EntryPart& part : origins.Entries().Parts(*order)) {
        const std::string name(part.text);
        const CollectedEntry* const replacement = origins.Find({"ConvertSet", name});
        if (!replacement)
            continue;
        const CString before = text;
        text.Replace(FromUtf8(name), FromUtf8(std::string(replacement->Value())));
        if (text != before)
            applied.push_back(replacement);
    }
    return applied;
}

// An "origin: …" line (and an entry of "origins") for each replacement that
// changed the text, in the order they were applied.
void AddReplacementOrigins(CommandResult& result, const AnswerOrigins& origins,
                           const std::string& given) {
    const std::vector<const CollectedEntry*> applied = AppliedReplacements(origins, given);
    if (applied.empty())
        return;
    std::string text = ShownText(result);
    Json places = Json::MakeArray();
    for (const CollectedEntry* replacement : applied) {
        text += "origin: " + origins.PlaceText(replacement->origin) + "\n";
        places.Append(origins.PlaceJson(replacement->origin));
    }
    result.json.Set("origins", std::move(places));
    result.text = std::move(text);
}

CommandResult ConvertUnit(CommandContext& context, const std::string& given) {
    CString text = FromUtf8(given);
    StandardUnits(context).ConvertUnit(text);
    CommandResult result =
        Converted(given, text, "text", "no unit name to replace in " + Quoted(given));
    const AnswerOrigins origins(context, "GetStandardUnitCfg");
    if (origins.Wanted())
        AddReplacementOrigins(result, origins, given);
    return result;
}

CommandResult AmountUnit(CommandContext& context, const std::string& given) {
    CString unit = FromUtf8(given);
    StandardUnits(context).ConvertAmountLevelUnit(unit);
    const bool found = unit != FromUtf8(given);
    CommandResult result =
        Converted(given, unit, "unit", "no standard name for amount-level unit " + Quoted(given));
    if (found)
        AnswerOrigins(context, "GetStandardUnitCfg")
            .AddValue(result, {"AmountLevelSet",
                               CKaStandardUnitCfg::AmountLevelKey(FromUtf8(given)).ToUtf8()});
    return result;
}

CommandRun DeclareConvertUnit(CLI::App& command) {
    return DeclareOneArgument(command, "TEXT", "a text with unit names, e.g. 12平米", ConvertUnit);
}

CommandRun DeclareAmountUnit(CLI::App& command) {
    return DeclareOneArgument(command, "UNIT", "an amount-level unit, e.g. 10M3", AmountUnit);
}

const CommandRegistration kConvertUnit{
    {"convert-unit", "a text with its unit names made standard", DeclareConvertUnit, kLookUp}};
const CommandRegistration kAmountUnit{
    {"amount-unit", "standard name of an amount-level unit", DeclareAmountUnit, kLookUp}};

}  // namespace
}  // namespace kasys::tool
