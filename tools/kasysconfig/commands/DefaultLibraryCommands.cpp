// Command of the default resource libraries: the library of a resource type
// for a project of a specialty.

#include <memory>

#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

CommandResult RunDefaultLib(CommandContext& context) {
    const CommandArgs args(context.args, {"spec"}, {});
    args.ExpectAtMost(1);
    const CString resourceType = FromUtf8(args.Positional(0));
    // Without --spec the configuration is asked without a project.
    std::unique_ptr<ToolProjectInfo> project;
    if (const std::optional<std::string> spec = args.Option("spec"))
        project = std::make_unique<ToolProjectInfo>(EPROJECT_UNKNOWN, ParseSpecType(*spec));
    IDefaultResLibConfig& libraries =
        Require(context.service.GetDefaultResLibConfig(), "GetDefaultResLibConfig");

    CommandResult result;
    result.json.Set("lib", libraries.GetDefaultResLib(resourceType, project.get()).ToUtf8());
    return result;
}

const CommandRegistration kDefaultLib{
    {"default-lib", "default-lib TYPE [--spec SPEC]",
     "default resource library of a resource type for a project of a specialty", RunDefaultLib}};

}  // namespace
}  // namespace kasys::tool
