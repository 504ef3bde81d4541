// Command of the standard quota code prefixes.

#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

CommandResult StdCode(CommandContext& context, const std::string& code) {
    IStdRatHeadConfig& prefixes =
        Require(context.service.GetStdRatHeadConfig(), "GetStdRatHeadConfig");
    CommandResult result;
    const bool standard = prefixes.IsStdRatCode(FromUtf8(code));
    result.json.Set("standard", standard);
    // A code is judged by its first two characters.
    if (standard)
        AnswerOrigins(context, "GetStdRatHeadConfig")
            .AddValue(result, {FromUtf8(code).Left(2).ToUtf8()});
    return result;
}

CommandRun DeclareStdCode(CLI::App& command) {
    return DeclareOneArgument(command, "CODE", "a quota code, e.g. A4-12", StdCode);
}

const CommandRegistration kStdCode{
    {"std-code", "whether a quota code has a standard prefix", DeclareStdCode, kLookUp}};

}  // namespace
}  // namespace kasys::tool
