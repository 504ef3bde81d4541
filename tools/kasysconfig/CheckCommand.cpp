// `check`: what the loaders of the configuration files would ignore, replace,
// fail to match or fail on, without changing any file.

#include "tools/kasysconfig/CheckReport.h"
#include "tools/kasysconfig/Command.h"
#include "tools/kasysconfig/FileCheck.h"

namespace kasys::tool {
namespace {

CommandResult RunCheck(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(0);

    CheckReport report;
    FileCheckContext checks{context.paths, report};
    for (const FileCheckSpec& check : RegisteredFileChecks())
        check.run(checks);

    CommandResult result;
    result.text = report.Text();
    result.json = report.ToJson();
    result.exitStatus = report.ExitStatus();
    return result;
}

const CommandRegistration kCheck{
    {"check", "check", "report what the loaders ignore or fail on in every configuration file",
     RunCheck}};

}  // namespace
}  // namespace kasys::tool
