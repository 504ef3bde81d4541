// Command of the list column configuration: the column text of a type and a
// keyword. A missing column file is the accessor's loom::Exception.

#include <CLI/CLI.hpp>

#include <memory>

#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

struct ColumnsArgs {
    std::string type;
    std::string keyword;
};

CommandResult Columns(CommandContext& context, const ColumnsArgs& args) {
    IListColumnConfig& columns =
        Require(context.service.GetListColumnConfig(), "GetListColumnConfig");
    const std::string config =
        columns.GetColumnConfig(FromUtf8(args.type), FromUtf8(args.keyword)).ToUtf8();
    // An empty text stored for the keyword is no answer either.
    CommandResult result =
        LookUpResult(!config.empty(), "no column configuration for type " + Quoted(args.type) +
                                          " and keyword " + Quoted(args.keyword));
    result.json.Set("config", config);
    if (!config.empty())
        AnswerOrigins(context, "GetListColumnConfig").AddValue(result, {args.type, args.keyword});
    return result;
}

CommandRun DeclareColumns(CLI::App& command) {
    auto args = std::make_shared<ColumnsArgs>();
    command.add_option("TYPE", args->type, "the list type, e.g. 分部分项")->required();
    command.add_option("KEYWORD", args->keyword, "the list's keyword, e.g. 清单")->required();
    return [args](CommandContext& context) { return Columns(context, *args); };
}

const CommandRegistration kColumns{
    {"columns", "column configuration of a list type and keyword", DeclareColumns, kLookUp}};

}  // namespace
}  // namespace kasys::tool
