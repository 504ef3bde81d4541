// Command of the resource search order: the list for a resource type and,
// optionally, a project of a type and specialty.

#include <CLI/CLI.hpp>

#include <memory>

#include "common/CQkList.h"
#include "config/CKaFindOrderConfig.h"
#include "tools/kasysconfig/commands/ToolProject.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

struct FindOrderArgs {
    std::string resourceType;
    std::optional<std::string> project;
    std::optional<std::string> spec;
};

// What the search order of a resource type is chosen by: materials by the
// specialty, quotas by the project type, bills by both; the lists of the
// other types are never chosen.
struct ChosenBy {
    bool project;
    bool spec;
    const char* description;
};

ChosenBy ChosenByOf(EResourceType type) {
    switch (type) {
        case ERESOURCE_MATERIAL:
            return {false, true, "by specialty"};
        case ERESOURCE_QUOTA:
            return {true, false, "by project type"};
        case ERESOURCE_BILL:
            return {true, true, "by project type and specialty"};
        default:
            return {false, false, ""};
    }
}

void RequireOption(bool needed, const std::optional<std::string>& given, const char* option,
                   const FindOrderArgs& args, const ChosenBy& chosenBy) {
    if (needed && !given)
        throw UsageError(std::string(option) + " is missing: the search order of " +
                         Quoted(args.resourceType) + " is chosen " + chosenBy.description);
}

// The project asked about: none at all (no owner) without either option,
// otherwise one of the options given, which must include those that the
// resource type's order is chosen by. An option left out is the unknown value.
struct ProjectArgs {
    std::unique_ptr<ToolProjectInfo> info;
    std::unique_ptr<ToolProjectOwner> owner;
};

ProjectArgs ReadProject(const FindOrderArgs& args, EResourceType type) {
    ProjectArgs read;
    if (!args.project && !args.spec)
        return read;
    const ChosenBy chosenBy = ChosenByOf(type);
    RequireOption(chosenBy.project, args.project, "--project", args, chosenBy);
    RequireOption(chosenBy.spec, args.spec, "--spec", args, chosenBy);
    read.info = std::make_unique<ToolProjectInfo>(ParseProjectType(args.project.value_or("")),
                                                  ParseSpecType(args.spec.value_or("")));
    read.owner = std::make_unique<ToolProjectOwner>(read.info.get());
    return read;
}

// " for project type \"建筑工程\" and specialty \"土建\"", " without a project".
std::string ProjectText(const FindOrderArgs& args) {
    if (!args.project && !args.spec)
        return " without a project";
    std::string text = " for";
    if (args.project)
        text += " project type " + Quoted(*args.project) + (args.spec ? " and" : "");
    if (args.spec)
        text += " specialty " + Quoted(*args.spec);
    return text;
}

CommandResult FindOrder(CommandContext& context, const FindOrderArgs& args) {
    const ResourceTypeArgument type = ReadResourceType(args.resourceType);
    const ProjectArgs project = ReadProject(args, type.value);
    IFindOrderConfig& config = Require(context.service.GetFindOrderConfig(), "GetFindOrderConfig");

    TvLoomEx::data::CQkList<CString>* list = nullptr;
    config.GetFindOrder(FromUtf8(args.resourceType), project.owner.get(), list);

    CommandResult result =
        LookUpResult(list != nullptr, "no search order of resource type " +
                                          Quoted(args.resourceType) + ProjectText(args));
    if (list) {
        Json::Array names;
        for (const CString& name : *list)
            names.emplace_back(name.ToUtf8());
        result.json.Set("list", std::move(names));
    }
    if (type.warning)
        result.warnings.push_back(*type.warning);
    // The text shows "list:" and then a part a line.
    if (list)
        AnswerOrigins(context, "GetFindOrderConfig")
            .AddList(result,
                     {args.resourceType,
                      CKaFindOrderConfig::SelectorFor(FromUtf8(args.resourceType), *project.info)
                          .ToUtf8()},
                     1);
    return result;
}

CommandRun DeclareFindOrder(CLI::App& command) {
    auto args = std::make_shared<FindOrderArgs>();
    TakesResourceType(
        command.add_option("TYPE", args->resourceType, "a resource type: 材料, 定额 or 清单"))
        ->required();
    TakesProjectType(command.add_option("--project", args->project,
                                        "the project type, e.g. 建筑工程 (for 定额 and 清单)"))
        ->type_name("PROJECT");
    TakesSpecialty(
        command.add_option("--spec", args->spec, "the specialty, e.g. 土建 (for 材料 and 清单)"))
        ->type_name("SPEC");
    return [args](CommandContext& context) { return FindOrder(context, *args); };
}

const CommandRegistration kFindOrder{
    {"find-order", "resource search order of a resource type", DeclareFindOrder, kLookUp}};

}  // namespace
}  // namespace kasys::tool
