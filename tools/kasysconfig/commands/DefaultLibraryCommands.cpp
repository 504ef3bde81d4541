// Command of the default resource libraries: the library of a resource type
// for a project of a specialty.

#include <CLI/CLI.hpp>

#include <memory>

#include "config/CDefaultResLibConfig.h"
#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

struct DefaultLibArgs {
    std::string resourceType;
    std::optional<std::string> spec;
};

std::string Missing(const DefaultLibArgs& args) {
    return "no default library for resource type " + Quoted(args.resourceType) +
           (args.spec ? " and specialty " + Quoted(*args.spec) : " without a project");
}

CommandResult DefaultLib(CommandContext& context, const DefaultLibArgs& args) {
    const ResourceTypeArgument type = ReadResourceType(args.resourceType);
    // Without --spec the configuration is asked without a project.
    std::unique_ptr<ToolProjectInfo> project;
    if (args.spec)
        project = std::make_unique<ToolProjectInfo>(EPROJECT_UNKNOWN, ParseSpecType(*args.spec));
    IDefaultResLibConfig& libraries =
        Require(context.service.GetDefaultResLibConfig(), "GetDefaultResLibConfig");
    const std::string lib =
        libraries.GetDefaultResLib(FromUtf8(args.resourceType), project.get()).ToUtf8();

    // The configuration tells a missing library from an empty one no more
    // than its clients can.
    CommandResult result = LookUpResult(!lib.empty(), Missing(args));
    result.json.Set("lib", lib);
    if (type.warning)
        result.warnings.push_back(*type.warning);
    if (!lib.empty())
        AnswerOrigins(context, "GetDefaultResLibConfig")
            .AddValue(result,
                      {args.resourceType,
                       CDefaultResLibConfig::SpecialtyKey(project->GetSpecType()).ToUtf8()});
    return result;
}

CommandRun DeclareDefaultLib(CLI::App& command) {
    auto args = std::make_shared<DefaultLibArgs>();
    TakesResourceType(command.add_option("TYPE", args->resourceType, "a resource type, e.g. 材料"))
        ->required();
    TakesSpecialty(command.add_option("--spec", args->spec, "the project's specialty, e.g. 土建"))
        ->type_name("SPEC");
    return [args](CommandContext& context) { return DefaultLib(context, *args); };
}

const CommandRegistration kDefaultLib{
    {"default-lib", "default resource library of a resource type", DeclareDefaultLib, kLookUp}};

}  // namespace
}  // namespace kasys::tool
