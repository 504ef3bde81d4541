// `diff DIR_A DIR_B`: what a change of a configuration changes for the
// plug-in's clients. Both folders are loaded through the plug-in's own loaders
// (read-only, with the --paths overrides on both sides), and their entries are
// compared by object and key path.

#include <sysconfig/BaseSysPathConfig.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <system_error>

#include "tools/kasysconfig/origin/CollectEntries.h"
#include "tools/kasysconfig/origin/EntryDiff.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

constexpr int kDifferent = 1;

struct DiffArgs {
    std::string a;
    std::string b;
};

// The entries of the folder `root`, with the overrides of `pathsFile`.
void LoadSide(const std::string& root, const std::optional<std::string>& pathsFile,
              EntryCollector& entries) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        throw CommandFailure(Quoted(root) + " is not an existing folder");
    CBaseSysPathConfig paths(CString::FromUtf8(root));
    if (pathsFile) {
        CString message;
        if (!paths.LoadOverrides(CString::FromUtf8(*pathsFile), message))
            throw CommandFailure(message.ToUtf8());
    }
    CollectEntries(paths, entries);
    if (!entries.Errors().empty())
        throw CommandFailure(root + ": cannot be loaded: " + entries.Errors().front());
}

std::string PlacesText(const EntryCollector& entries, const std::vector<EntryPlace>& places) {
    std::string text;
    for (const EntryPlace& place : places)
        text += (text.empty() ? "" : ", ") + PlaceText(entries, place);
    return text;
}

Json PlacesJson(const EntryCollector& entries, const std::vector<EntryPlace>& places,
                const CollectedEntry* entry) {
    if (!entry)
        return nullptr;
    if (!entry->list)
        return PlaceJson(entries, places.front());
    Json json = Json::MakeArray();
    for (const EntryPlace& place : places)
        json.Append(PlaceJson(entries, place));
    return json;
}

const std::vector<std::string>& KeyOf(const EntryDifference& difference) {
    return (difference.a ? difference.a : difference.b)->key;
}

// OBJECT KEY: ANSWER_A -> ANSWER_B (a: places; b: places)
std::string DifferenceLine(const EntryDifference& difference, const EntryCollector& a,
                           const EntryCollector& b) {
    std::string line = difference.object + " " + KeyPathText(KeyOf(difference)) + ": " +
                       (difference.a ? AnswerText(*difference.a) : "(none)") + " -> " +
                       (difference.b ? AnswerText(*difference.b) : "(none)") + " (";
    if (difference.a)
        line += "a: " + PlacesText(a, difference.aPlaces);
    if (difference.a && difference.b)
        line += "; ";
    if (difference.b)
        line += "b: " + PlacesText(b, difference.bPlaces);
    return line + ")\n";
}

Json DifferenceJson(const EntryDifference& difference, const EntryCollector& a,
                    const EntryCollector& b) {
    Json key = Json::MakeArray();
    for (const std::string& part : KeyOf(difference))
        key.Append(part);
    Json json = Json::MakeObject();
    json.Set("object", difference.object);
    json.Set("key", std::move(key));
    json.Set("kind", KindText(difference.kind));
    json.Set("a", difference.a ? AnswerJson(*difference.a) : Json());
    json.Set("b", difference.b ? AnswerJson(*difference.b) : Json());
    json.Set("aOrigin", PlacesJson(a, difference.aPlaces, difference.a));
    json.Set("bOrigin", PlacesJson(b, difference.bPlaces, difference.b));
    return json;
}

CommandResult Diff(CommandContext& context, const DiffArgs& args) {
    EntryCollector a;
    LoadSide(args.a, context.pathsFile, a);
    EntryCollector b;
    LoadSide(args.b, context.pathsFile, b);
    const std::vector<EntryDifference> differences = DiffEntries(a, b);

    CommandResult result;
    std::string text;
    Json list = Json::MakeArray();
    for (const EntryDifference& difference : differences) {
        if (context.json)
            list.Append(DifferenceJson(difference, a, b));
        else
            text += DifferenceLine(difference, a, b);
    }
    result.text = std::move(text);
    result.json.Set("same", differences.empty());
    result.json.Set("differences", std::move(list));
    result.exitStatus = differences.empty() ? 0 : kDifferent;
    return result;
}

CommandRun DeclareDiff(CLI::App& command) {
    auto args = std::make_shared<DiffArgs>();
    command.add_option("DIR_A", args->a, "the configuration root before the change")->required();
    command.add_option("DIR_B", args->b, "the configuration root after it")->required();
    command.footer(
        "Exit status: 0 the same, 1 different, 2 usage error, 3 a folder that\n"
        "cannot be loaded. --paths applies to both folders.");
    return [args](CommandContext& context) { return Diff(context, *args); };
}

const CommandRegistration kDiff{
    {"diff", "what clients see changed between two configuration roots", DeclareDiff}};

}  // namespace
}  // namespace kasys::tool
