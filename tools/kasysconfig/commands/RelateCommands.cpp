// Command of the related library rules.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

CommandResult RunRelated(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(2);
    const CString resLib = FromUtf8(args.Positional(0));
    const CString desLib = FromUtf8(args.Positional(1));
    IRelateConfig& rules = Require(context.service.GetRelateConfig(), "GetRelateConfig");

    CommandResult result;
    result.json.Set("related", rules.IsRelated(resLib, desLib));
    return result;
}

const CommandRegistration kRelated{{"related", "related RESLIB DESLIB",
                                    "whether DESLIB is listed as related to RESLIB", RunRelated}};

}  // namespace
}  // namespace kasys::tool
