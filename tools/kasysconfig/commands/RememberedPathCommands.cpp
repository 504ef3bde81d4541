// Commands of the remembered paths: read one, or set one (which rewrites the
// file) and read it back.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

IRemeberPathConfig& RememberedPaths(CommandContext& context) {
    return Require(context.service.GetRemeberPathConfig(), "GetRemeberPathConfig");
}

CommandResult PathValue(IRemeberPathConfig& paths, const CString& name) {
    CommandResult result;
    result.json.Set("value", paths.GetRememberedPath(name).ToUtf8());
    return result;
}

CommandResult RunPathGet(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(1);
    return PathValue(RememberedPaths(context), FromUtf8(args.Positional(0)));
}

CommandResult RunPathSet(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(2);
    const CString name = FromUtf8(args.Positional(0));
    const CString value = FromUtf8(args.Positional(1));
    IRemeberPathConfig& paths = RememberedPaths(context);
    // The interface returns nothing: a file that cannot be written is known
    // by the error the plug-in logs.
    FailOnPluginError(context, [&] { paths.SetRememberedPath(name, value); });
    return PathValue(paths, name);
}

const CommandRegistration kPathGet{
    {"path-get", "path-get NAME", "path remembered under a name", RunPathGet}};
const CommandRegistration kPathSet{{"path-set", "path-set NAME VALUE",
                                    "remember a path under a name (rewrites the file)",
                                    RunPathSet}};

}  // namespace
}  // namespace kasys::tool
