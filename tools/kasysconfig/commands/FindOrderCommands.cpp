// Command of the resource search order: the list for a resource type and,
// optionally, a project of a type and specialty.

#include <memory>

#include "common/CQkList.h"
#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// The project asked about: both options or none (no owner at all).
struct ProjectArgs {
    std::unique_ptr<ToolProjectInfo> info;
    std::unique_ptr<ToolProjectOwner> owner;
};

ProjectArgs ReadProject(const CommandArgs& args) {
    const std::optional<std::string> project = args.Option("project");
    const std::optional<std::string> spec = args.Option("spec");
    if (project.has_value() != spec.has_value())
        throw UsageError("--project and --spec go together");
    ProjectArgs read;
    if (project) {
        read.info =
            std::make_unique<ToolProjectInfo>(ParseProjectType(*project), ParseSpecType(*spec));
        read.owner = std::make_unique<ToolProjectOwner>(read.info.get());
    }
    return read;
}

CommandResult RunFindOrder(CommandContext& context) {
    const CommandArgs args(context.args, {"project", "spec"}, {});
    args.ExpectAtMost(1);
    const CString resourceType = FromUtf8(args.Positional(0));
    const ProjectArgs project = ReadProject(args);
    IFindOrderConfig& config = Require(context.service.GetFindOrderConfig(), "GetFindOrderConfig");

    TvLoomEx::data::CQkList<CString>* list = nullptr;
    config.GetFindOrder(resourceType, project.owner.get(), list);

    CommandResult result;
    result.json.Set("found", list != nullptr);
    if (list) {
        Json::Array names;
        for (const CString& name : *list)
            names.emplace_back(name.ToUtf8());
        result.json.Set("list", std::move(names));
    }
    return result;
}

const CommandRegistration kFindOrder{
    {"find-order", "find-order TYPE [--project PROJECT --spec SPEC]",
     "resource search order of a resource type for a project type and specialty", RunFindOrder}};

}  // namespace
}  // namespace kasys::tool
