// Command of the standard quota code prefixes.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// The code is handed on as typed, and the yes or no of the configuration becomes "standard". A
// code without a standard prefix is a normal answer, so no "missing" message is built for it.
CommandResult StdCode(CommandContext& context, const std::string& code) {
    IStdRatHeadConfig& prefixes =
        Require(context.service.GetStdRatHeadConfig(), "GetStdRatHeadConfig");
    CommandResult result;
    result.json.Set("standard", prefixes.IsStdRatCode(FromUtf8(code)));
    return result;
}

CommandRun DeclareStdCode(CLI::App& command) {
    return DeclareOneArgument(command, "CODE", "a quota code, e.g. A4-12", StdCode);
}

const CommandRegistration kStdCode{
    {"std-code", "whether a quota code has a standard prefix", DeclareStdCode}};

}  // namespace
}  // namespace kasys::tool
