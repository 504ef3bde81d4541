// Commands of the remembered paths: read one, or set one (which rewrites the
// file) and read it back.

#include <CLI/CLI.hpp>

#include <memory>

#include "tools/cli/ValueCompletion.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

struct PathArgs {
    std::string name;
    std::string value;
};

IRemeberPathConfig& RememberedPaths(CommandContext& context) {
    return Require(context.service.GetRemeberPathConfig(), "GetRemeberPathConfig");
}

CommandResult PathGet(CommandContext& context, const std::string& name) {
    const std::string value = RememberedPaths(context).GetRememberedPath(FromUtf8(name)).ToUtf8();
    // The configuration gives the empty text for a name it does not hold.
    CommandResult result = LookUpResult(!value.empty(), "no path remembered under " + Quoted(name));
    result.json.Set("value", value);
    if (!value.empty())
        AnswerOrigins(context, "GetRemeberPathConfig").AddValue(result, {name});
    return result;
}

CommandResult PathSet(CommandContext& context, const PathArgs& args) {
    const CString name = FromUtf8(args.name);
    IRemeberPathConfig& paths = RememberedPaths(context);
    // The interface returns nothing: a file that cannot be written is known
    // by the error the plug-in logs.
    FailOnPluginError(context, [&] { paths.SetRememberedPath(name, FromUtf8(args.value)); });
    CommandResult result;
    result.json.Set("value", paths.GetRememberedPath(name).ToUtf8());
    return result;
}

constexpr const char* kNameDescription = "the name the path is remembered under";

CommandRun DeclarePathGet(CLI::App& command) {
    return DeclareOneArgument(command, "NAME", kNameDescription, PathGet);
}

CommandRun DeclarePathSet(CLI::App& command) {
    auto args = std::make_shared<PathArgs>();
    command.add_option("NAME", args->name, kNameDescription)->required();
    cli::CompletesFiles(command.add_option("VALUE", args->value, "the path to remember"))
        ->required();
    return [args](CommandContext& context) { return PathSet(context, *args); };
}

const CommandRegistration kPathGet{
    {"path-get", "path remembered under a name", DeclarePathGet, kLookUp}};
const CommandRegistration kPathSet{
    {"path-set", "remember a path under a name (rewrites the file)", DeclarePathSet}};

}  // namespace
}  // namespace kasys::tool
