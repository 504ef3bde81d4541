// Command of the list column configuration: the column text of a type and a
// keyword. A missing column file is the accessor's loom::Exception.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

CommandResult RunColumns(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(2);
    const CString type = FromUtf8(args.Positional(0));
    const CString keyword = FromUtf8(args.Positional(1));
    IListColumnConfig& columns =
        Require(context.service.GetListColumnConfig(), "GetListColumnConfig");

    CommandResult result;
    result.json.Set("config", columns.GetColumnConfig(type, keyword).ToUtf8());
    return result;
}

const CommandRegistration kColumns{{"columns", "columns TYPE KEYWORD",
                                    "column configuration text of a list type and keyword",
                                    RunColumns}};

}  // namespace
}  // namespace kasys::tool
