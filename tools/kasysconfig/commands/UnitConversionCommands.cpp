// Commands of the standard unit conversion: replace unit names inside a text,
// or translate a whole amount-level unit.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

IKaStandardUnitCfg& StandardUnits(CommandContext& context) {
    return Require(context.service.GetStandardUnitCfg(), "GetStandardUnitCfg");
}

CString SingleArgument(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    return FromUtf8(args.Positional(0));
}

CommandResult RunConvertUnit(CommandContext& context) {
    CString text = SingleArgument(context);
    StandardUnits(context).ConvertUnit(text);
    CommandResult result;
    result.json.Set("text", text.ToUtf8());
    return result;
}

CommandResult RunAmountUnit(CommandContext& context) {
    CString unit = SingleArgument(context);
    StandardUnits(context).ConvertAmountLevelUnit(unit);
    CommandResult result;
    result.json.Set("unit", unit.ToUtf8());
    return result;
}

const CommandRegistration kConvertUnit{{"convert-unit", "convert-unit TEXT",
                                        "text with its unit names replaced by the standard ones",
                                        RunConvertUnit}};
const CommandRegistration kAmountUnit{
    {"amount-unit", "amount-unit UNIT", "standard name of an amount-level unit", RunAmountUnit}};

}  // namespace
}  // namespace kasys::tool
