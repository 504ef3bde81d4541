// Command of the related library rules.

#include <CLI/CLI.hpp>

#include <memory>

#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

struct RelatedArgs {
    std::string resLib;
    std::string desLib;
};

// A "no" is a plain answer here: `related` is set either way, and only a "yes" gets an origin. The
// key is the pair in the order asked, RESLIB first, so swapped names look up a different entry.
CommandResult Related(CommandContext& context, const RelatedArgs& args) {
    IRelateConfig& rules = Require(context.service.GetRelateConfig(), "GetRelateConfig");
    CommandResult result;
    const bool related = rules.IsRelated(FromUtf8(args.resLib), FromUtf8(args.desLib));
    result.json.Set("related", related);
    if (related)
        AnswerOrigins(context, "GetRelateConfig").AddValue(result, {args.resLib, args.desLib});
    return result;
}

CommandRun DeclareRelated(CLI::App& command) {
    // CLI11 keeps references to these strings and fills them at parsing, after this function has
    // returned. The returned lambda holds a share of the struct, so they last as long as it does.
    auto args = std::make_shared<RelatedArgs>();
    command.add_option("RESLIB", args->resLib, "the library whose rules are asked")->required();
    command.add_option("DESLIB", args->desLib, "the library that may be related to it")->required();
    return [args](CommandContext& context) { return Related(context, *args); };
}

const CommandRegistration kRelated{
    {"related", "whether DESLIB is related to RESLIB", DeclareRelated, kLookUp}};

}  // namespace
}  // namespace kasys::tool
