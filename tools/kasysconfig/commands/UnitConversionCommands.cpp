// Commands of the standard unit conversion: replace unit names inside a text,
// or translate a whole amount-level unit.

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

CommandResult ConvertUnit(CommandContext& context, const std::string& given) {
    CString text = FromUtf8(given);
    StandardUnits(context).ConvertUnit(text);
    return Converted(given, text, "text", "no unit name to replace in " + Quoted(given));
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
