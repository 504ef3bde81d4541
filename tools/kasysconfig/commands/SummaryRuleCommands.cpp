// Commands of the secondary summary rules: the first rule matching a page key,
// a text and a module, and the root of the labour rule document.

#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>

#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

IAgainCollectCfg& SummaryRules(CommandContext& context) {
    return Require(context.service.GetAgainCollectCfg(), "GetAgainCollectCfg");
}

CommandResult RunSummaryRule(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(3);
    const CString pageKey = FromUtf8(args.Positional(0));
    const CString text = FromUtf8(args.Positional(1));
    const EAttType module = ParseAttType(args.Positional(2));

    CommandResult result;
    IAgainColItem* const rule = SummaryRules(context).FindItem(pageKey, text, module);
    result.json.Set("found", rule != nullptr);
    if (!rule)
        return result;
    result.json.Set("targetModule", CString(EAttTypeToText(rule->GetTargetModule())).ToUtf8());
    result.json.Set("targetName", rule->GetTargetName().ToUtf8());
    result.json.Set("targetUnit", rule->GetTargetUnit().ToUtf8());
    result.json.Set("targetPrice", rule->GetTargetPrice().ToUtf8());
    result.json.Set("adjustment", rule->GetAdjustment());
    return result;
}

CommandResult RunLaborRoot(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(0);

    CommandResult result;
    loom::access::CXmlElement* const root = SummaryRules(context).GetLaborRoot();
    result.json.Set("found", root != nullptr);
    if (!root)
        return result;
    result.json.Set("name", root->GetElementName().ToUtf8());
    result.json.Set("children", root->GetChildElementCount());
    return result;
}

const CommandRegistration kSummaryRule{
    {"summary-rule", "summary-rule PAGEKEY TEXT MODULE",
     "first secondary summary rule for a page key, a text and a calculation module",
     RunSummaryRule}};
const CommandRegistration kLaborRoot{{"labor-root", "labor-root",
                                      "root element of the labour secondary summary document",
                                      RunLaborRoot}};

}  // namespace
}  // namespace kasys::tool
