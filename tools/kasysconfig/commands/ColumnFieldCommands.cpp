// Commands of the column-to-field mapping: a column name to its field name
// and back, within a type's group.

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

IColToFieldConfig& ColumnFields(CommandContext& context) {
    return Require(context.service.GetColToFieldConfig(), "GetColToFieldConfig");
}

// {"found": ..., "name": ...}: `name` as the translation left it.
CommandResult Translation(bool found, const CString& name) {
    CommandResult result;
    result.json.Set("found", found);
    result.json.Set("name", name.ToUtf8());
    return result;
}

CommandResult RunColToField(CommandContext& context) {
    const CommandArgs args(context.args, {}, {"equipment"});
    args.ExpectAtMost(2);
    CString name = FromUtf8(args.Positional(0));
    const CString type = FromUtf8(args.Positional(1, ""));
    const bool found = ColumnFields(context).ColToField(name, type, args.Flag("equipment"));
    return Translation(found, name);
}

CommandResult RunFieldToCol(CommandContext& context) {
    const CommandArgs args(context.args, {}, {});
    args.ExpectAtMost(2);
    CString name = FromUtf8(args.Positional(0));
    const CString type = FromUtf8(args.Positional(1, ""));
    const bool found = ColumnFields(context).FieldToCol(name, type);
    return Translation(found, name);
}

const CommandRegistration kColToField{
    {"col-to-field", "col-to-field NAME [TYPE] [--equipment]",
     "field name of a column name in a type's group (--equipment: the equipment group)",
     RunColToField}};
const CommandRegistration kFieldToCol{{"field-to-col", "field-to-col NAME [TYPE]",
                                       "column name of a field name in a type's group",
                                       RunFieldToCol}};

}  // namespace
}  // namespace kasys::tool
