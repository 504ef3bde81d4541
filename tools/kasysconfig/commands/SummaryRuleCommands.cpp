// Commands of the secondary summary rules: the first rule matching a page key,
// a text and a module, and the root of the labour rule document.

#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>
#include <CLI/CLI.hpp>

#include <memory>

#include "loading/ConfigPaths.h"
#include "summary/CAgainColItem.h"
#include "summary/CAgainCollectCfg.h"
#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// The page key is template type and page structure joined by a dot; the other two are a rule text
// and the text of a calculation module.
struct SummaryRuleArgs {
    std::string pageKey;
    std::string text;
    std::string module;
};

IAgainCollectCfg& SummaryRules(CommandContext& context) {
    return Require(context.service.GetAgainCollectCfg(), "GetAgainCollectCfg");
}

// The place of the rule that answered: the rules are read once more by their
// loader, here, and the rule found among them is the first part with its
// answer in the list of its template, page structure and module.
void AddRuleOrigin(CommandResult& result, CommandContext& context, const SummaryRuleArgs& args,
                   EAttType module) {
    const AnswerOrigins origins(context, "GetAgainCollectCfg");
    // Leaving here spares the second loading of the rules when no origin is asked for.
    if (!origins.Wanted())
        return;
    // A separate object, opened read-only, is loaded for this search; the one the service handed
    // out is not used for it.
    CAgainCollectCfg rules(loading::LoadContext{loading::ConfigPaths::Of(context.paths), nullptr,
                                                loading::FileAccess::kReadOnly});
    rules.Load();
    // The query repeats the one that SummaryRule made, with the module already parsed, so that it
    // arrives at the same rule. The cast is needed to call EntryAnswer on the concrete item.
    const auto* const found = static_cast<const CAgainColItem*>(
        rules.FindItem(FromUtf8(args.pageKey), FromUtf8(args.text), module));
    if (!found)
        return;
    const std::string answer = found->EntryAnswer().ToUtf8();
    // The module is turned back from its value into the enumeration's text, because that is the
    // form the third part of an entry's key is compared with.
    const std::string moduleText = CString(EAttTypeToText(module)).ToUtf8();
    // The first two key parts are joined instead of the page key being split: for page key "A.B"
    // the key {"A", "B", module} matches. The size is tested first, so shorter keys are not read
    // past their end.
    const CollectedEntry* const list = origins.FindWhere([&](const std::vector<std::string>& key) {
        return key.size() == 3 && key[0] + "." + key[1] == args.pageKey && key[2] == moduleText;
    });
    if (!list)
        return;
    for (const EntryPart& part : origins.Entries().Parts(*list)) {
        if (part.text == answer) {
            // The text is taken before "origin" goes into the JSON. An answer without a text of
            // its own is shown from its JSON, so the other order would show the origin twice.
            const std::string text =
                ShownText(result) + "origin: " + origins.PlaceText(part.place) + "\n";
            result.json.Set("origin", origins.PlaceJson(part.place));
            result.text = text;
            return;
        }
    }
}

// The module is parsed before the rules are asked, so an unknown or empty module text ends as a
// UsageError and not as "no rule found".
CommandResult SummaryRule(CommandContext& context, const SummaryRuleArgs& args) {
    const EAttType module = ParseAttType(args.module);
    IAgainColItem* const rule =
        SummaryRules(context).FindItem(FromUtf8(args.pageKey), FromUtf8(args.text), module);
    CommandResult result = LookUpResult(
        rule != nullptr, "no secondary summary rule for page key " + Quoted(args.pageKey) +
                             ", text " + Quoted(args.text) + " and module " + Quoted(args.module));
    if (!rule)
        return result;
    result.json.Set("targetModule", CString(EAttTypeToText(rule->GetTargetModule())).ToUtf8());
    result.json.Set("targetName", rule->GetTargetName().ToUtf8());
    result.json.Set("targetUnit", rule->GetTargetUnit().ToUtf8());
    result.json.Set("targetPrice", rule->GetTargetPrice().ToUtf8());
    result.json.Set("adjustment", rule->GetAdjustment());
    // This comes after all the fields are set: it may fix the text from the JSON as it stands, and
    // a field added later would be missing from that text.
    AddRuleOrigin(result, context, args, module);
    return result;
}

// A missing document is reported through LookUpResult and returned early, before the root is read.
// Otherwise the answer is the root's name and child count, with the origin kept under "LaborRoot".
CommandResult LaborRoot(CommandContext& context) {
    loom::access::CXmlElement* const root = SummaryRules(context).GetLaborRoot();
    CommandResult result = LookUpResult(root != nullptr, "no labour secondary summary document");
    if (!root)
        return result;
    result.json.Set("name", root->GetElementName().ToUtf8());
    result.json.Set("children", root->GetChildElementCount());
    AnswerOrigins(context, "GetAgainCollectCfg").AddValue(result, {"LaborRoot"});
    return result;
}

CommandRun DeclareSummaryRule(CLI::App& command) {
    // Shared with the returned lambda, since the three options write into it only when the command
    // line is parsed.
    auto args = std::make_shared<SummaryRuleArgs>();
    command
        .add_option("PAGEKEY", args->pageKey,
                    "template type and page structure, e.g. "
                    "清单计价.分部分项工程量清单")
        ->required();
    command.add_option("TEXT", args->text, "the text a rule's variables are looked for in")
        ->required();
    TakesCalculationModule(
        command.add_option("MODULE", args->module, "the calculation module, e.g. 分部分项"))
        ->required();
    return [args](CommandContext& context) { return SummaryRule(context, *args); };
}

CommandRun DeclareLaborRoot(CLI::App&) {
    return LaborRoot;
}

const CommandRegistration kSummaryRule{
    {"summary-rule", "first secondary summary rule that matches", DeclareSummaryRule, kLookUp}};
const CommandRegistration kLaborRoot{
    {"labor-root", "root of the labour secondary summary document", DeclareLaborRoot, kLookUp}};

}  // namespace
}  // namespace kasys::tool
