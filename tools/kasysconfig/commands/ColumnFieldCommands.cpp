// Commands of the column-to-field mapping: a column name to its field name
// and back, within a type's group.

#include <CLI/CLI.hpp>

#include <memory>

#include "config/CColToFieldConfig.h"
#include "tools/kasysconfig/origin/AnswerOrigins.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// Filled by the command-line parser and read when the command runs. An empty `type` means the
// default group, and `equipment` is set only by col-to-field.
struct TranslationArgs {
    std::string name;
    std::string type;
    bool equipment = false;
};

IColToFieldConfig& ColumnFields(CommandContext& context) {
    return Require(context.service.GetColToFieldConfig(), "GetColToFieldConfig");
}

// " of type \"材料\"", or nothing for the default group.
std::string OfType(const std::string& type) {
    return type.empty() ? std::string() : " of type " + Quoted(type);
}

// {"found": ..., "name": ...}: `name` as the translation left it.
CommandResult Translation(bool found, const CString& name, const std::string& missing) {
    // "name" is set on a miss too, so the answer has the same fields whether or not the lookup
    // succeeded.
    CommandResult result = LookUpResult(found, missing);
    result.json.Set("name", name.ToUtf8());
    return result;
}

CommandResult ColToField(CommandContext& context, const TranslationArgs& args) {
    // The lookup takes `name` by reference and replaces it with the translation, so it works on a
    // copy. `args.name` keeps the column as typed for the message and for the origin key below.
    CString name = FromUtf8(args.name);
    const bool found = ColumnFields(context).ColToField(name, FromUtf8(args.type), args.equipment);
    // With --equipment the message leaves out TYPE even if one was given: a miss for 编码 ends in
    // "of equipment", without the flag in OfType's text.
    CommandResult result = Translation(found, name,
                                       "no field name for column " + Quoted(args.name) +
                                           (args.equipment ? " of equipment" : OfType(args.type)));
    // The group must come from the same type and flag as the lookup, or the origin would be sought
    // under another group's key.
    if (found)
        AnswerOrigins(context, "GetColToFieldConfig")
            .AddValue(
                result,
                {CColToFieldConfig::ColToFieldGroup(FromUtf8(args.type), args.equipment).ToUtf8(),
                 args.name});
    return result;
}

CommandResult FieldToCol(CommandContext& context, const TranslationArgs& args) {
    CString name = FromUtf8(args.name);
    const bool found = ColumnFields(context).FieldToCol(name, FromUtf8(args.type));
    CommandResult result = Translation(
        found, name, "no column name for field " + Quoted(args.name) + OfType(args.type));
    // The column found is the key of the entry that answered.
    if (found)
        AnswerOrigins(context, "GetColToFieldConfig")
            .AddValue(result,
                      {CColToFieldConfig::GroupOf(FromUtf8(args.type)).ToUtf8(), name.ToUtf8()});
    return result;
}

// `name` here is the help text of NAME, not a value. The parser writes through the bound
// references after this function has returned, so the arguments live on the heap, and the
// command's lambda must hold the shared pointer.
std::shared_ptr<TranslationArgs> DeclareNameAndType(CLI::App& command, const char* name) {
    auto args = std::make_shared<TranslationArgs>();
    command.add_option("NAME", args->name, name)->required();
    command.add_option("TYPE", args->type, "the type whose group is asked; left out: 其他");
    return args;
}

CommandRun DeclareColToField(CLI::App& command) {
    auto args = DeclareNameAndType(command, "a column name, e.g. 编码");
    command.add_flag("--equipment", args->equipment,
                     "ask the group of equipment-type materials (设备性材料)");
    return [args](CommandContext& context) { return ColToField(context, *args); };
}

// There is no --equipment here, as the reverse lookup takes only a type; FieldToCol never reads
// the flag.
CommandRun DeclareFieldToCol(CLI::App& command) {
    auto args = DeclareNameAndType(command, "a field name, e.g. Code");
    return [args](CommandContext& context) { return FieldToCol(context, *args); };
}

const CommandRegistration kColToField{
    {"col-to-field", "field name of a column name", DeclareColToField, kLookUp}};
const CommandRegistration kFieldToCol{
    {"field-to-col", "column name of a field name", DeclareFieldToCol, kLookUp}};

}  // namespace
}  // namespace kasys::tool
