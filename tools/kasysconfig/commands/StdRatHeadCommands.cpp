// Command of the standard quota code prefixes.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

CommandResult RunStdCode(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    const CString code = FromUtf8(args.Positional(0));
    IStdRatHeadConfig& prefixes =
        Require(context.service.GetStdRatHeadConfig(), "GetStdRatHeadConfig");

    CommandResult result;
    result.json.Set("standard", prefixes.IsStdRatCode(code));
    return result;
}

const CommandRegistration kStdCode{{"std-code", "std-code CODE",
                                    "whether a quota code starts with a standard prefix",
                                    RunStdCode}};

}  // namespace
}  // namespace kasys::tool
