// `schemas`: the XML Schema of each configuration file of the path table, and
// the settings that associate them in an editor.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loading/ConfigPaths.h"
#include "loading/FileShapes.h"
#include "tools/cli/ValueCompletion.h"
#include "tools/kasysconfig/program/Command.h"
#include "tools/kasysconfig/program/ProgramLocations.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

namespace fs = std::filesystem;

struct SchemaOptions {
    std::string editor;
};

// One row of the answer. `file` is empty when the path table gives no path for the shape; the row
// is kept all the same.
struct FileSchema {
    std::string file;
    std::optional<std::string> schema;  // none when it is not beside the program
};

// Gives one row for each shape of kFiles, in that order, whether or not its file or schema was
// found. Leaving out incomplete rows is up to the caller.
std::vector<FileSchema> FileSchemas(CommandContext& context) {
    const loading::ConfigPaths paths = loading::ConfigPaths::Of(context.paths);
    const fs::path folder = SchemaFolder();
    std::vector<FileSchema> schemas;
    for (const loading::FileShape& shape : loading::shapes::kFiles) {
        // A shape without a fileName is resolved by its path key alone. Both calls may give
        // nothing, which becomes the empty `file` below.
        const std::optional<CString> file =
            shape.fileName ? paths.File(shape.pathKey, shape.fileName) : paths.Path(shape.pathKey);
        const fs::path schema = folder / shape.schemaName;
        // With an error code is_regular_file does not throw, so a schema that cannot be examined
        // counts as missing and the other rows are still made.
        std::error_code error;
        schemas.push_back({file ? ShownPath(*file) : std::string(),
                           fs::is_regular_file(schema, error)
                               ? std::optional<std::string>(schema.lexically_normal().string())
                               : std::nullopt});
    }
    return schemas;
}

// The name of the file that an editor opens: the classification is edited
// in its XML form, beside its XMDX file.
std::string EditedName(const std::string& file) {
    // For example "conf/Rules.xmdx" gives "Rules.xml", while "conf/Units.xml" keeps its name and
    // gives "Units.xml".
    fs::path name = fs::path(file).filename();
    if (name.extension() == ".xmdx")
        name.replace_extension(".xml");
    return name.string();
}

// Builds the same list twice: as JSON, and as text laid out by hand so that each association
// stands on a line of its own.
CommandResult VsCodeSettings(const std::vector<FileSchema>& schemas) {
    Json::Array associations;
    std::string text = "{\n  \"xml.fileAssociations\": [\n";
    for (const FileSchema& schema : schemas) {
        // An association needs both halves. This test also guards the dereference of the optional
        // schema below.
        if (!schema.schema || schema.file.empty())
            continue;
        Json association = Json::MakeObject();
        association.Set("pattern", "**/" + EditedName(schema.file));
        association.Set("systemId", *schema.schema);
        // The comma is written before an entry, not after it, so none follows the last. This must
        // run before the push_back: `associations` is empty only for the first entry, and the push
        // moves `association` away.
        text += std::string(associations.empty() ? "" : ",\n") + "    " + association.Serialize();
        associations.push_back(std::move(association));
    }
    CommandResult result;
    result.text = text + "\n  ]\n}\n";
    result.json.Set("xml.fileAssociations", std::move(associations));
    return result;
}

CommandResult Schemas(CommandContext& context, const SchemaOptions& options) {
    const std::vector<FileSchema> schemas = FileSchemas(context);
    // Without --editor the string stays empty and the plain list below is the answer.
    if (options.editor == "vscode")
        return VsCodeSettings(schemas);
    Json::Array list;
    std::string text;
    for (const FileSchema& schema : schemas) {
        Json entry = Json::MakeObject();
        entry.Set("file", schema.file);
        // Here a row without a schema stays visible: a default Json in the answer and a remark in
        // the text.
        entry.Set("schema", schema.schema ? Json(*schema.schema) : Json());
        list.push_back(std::move(entry));
        text +=
            schema.file + ": " + schema.schema.value_or("(no schema beside the program)") + "\n";
    }
    CommandResult result;
    result.text = text;
    result.json.Set("schemas", std::move(list));
    return result;
}

CommandRun DeclareSchemas(CLI::App& command) {
    auto options = std::make_shared<SchemaOptions>();
    cli::OneOf(command.add_option(
                   "--editor", options->editor,
                   "print the editor's settings that associate the files with their schemas"),
               {"vscode"})
        ->type_name("vscode");
    return [options](CommandContext& context) { return Schemas(context, *options); };
}

const CommandRegistration kSchemas{
    {"schemas", "the XML Schema of each configuration file", DeclareSchemas}};

}  // namespace
}  // namespace kasys::tool
