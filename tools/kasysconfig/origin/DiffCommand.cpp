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

// The path table of the folder `root`, with the overrides of `pathsFile`.
std::unique_ptr<CBaseSysPathConfig> SidePaths(const std::string& root,
                                              const std::optional<std::string>& pathsFile) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        throw CommandFailure(Quoted(root) + " is not an existing folder");
    auto paths = std::make_unique<CBaseSysPathConfig>(CString::FromUtf8(root));
    if (pathsFile) {
        CString message;
        if (!paths->LoadOverrides(CString::FromUtf8(*pathsFile), message))
            throw CommandFailure(message.ToUtf8());
    }
    return paths;
}

// The entries of the object of accessor `object` in the folder `root`.
void LoadSide(const std::string& root, CBaseSysPathConfig& paths, const std::string& object,
              EntryCollector& entries) {
    CollectEntries(paths, entries, object);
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

std::vector<std::string> KeyOf(const EntryDifference& difference) {
    return EntryCollector::KeyParts(difference.a ? *difference.a : *difference.b);
}

// OBJECT KEY: ANSWER_A -> ANSWER_B (a: places; b: places)
std::string DifferenceLine(const std::string& object, const EntryDifference& difference,
                           const EntryCollector& a, const EntryCollector& b) {
    std::string line = object + " " + KeyPathText(KeyOf(difference)) + ": " +
                       (difference.a ? AnswerText(a, *difference.a) : "(none)") + " -> " +
                       (difference.b ? AnswerText(b, *difference.b) : "(none)") + " (";
    if (difference.a)
        line += "a: " + PlacesText(a, difference.aPlaces);
    if (difference.a && difference.b)
        line += "; ";
    if (difference.b)
        line += "b: " + PlacesText(b, difference.bPlaces);
    return line + ")\n";
}

Json DifferenceJson(const std::string& object, const EntryDifference& difference,
                    const EntryCollector& a, const EntryCollector& b) {
    Json key = Json::MakeArray();
    for (const std::string& part : KeyOf(difference))
        key.Append(part);
    Json json = Json::MakeObject();
    json.Set("object", object);
    json.Set("key", std::move(key));
    json.Set("kind", KindText(difference.kind));
    json.Set("a", difference.a ? AnswerJson(a, *difference.a) : Json());
    json.Set("b", difference.b ? AnswerJson(b, *difference.b) : Json());
    json.Set("aOrigin", PlacesJson(a, difference.aPlaces, difference.a));
    json.Set("bOrigin", PlacesJson(b, difference.bPlaces, difference.b));
    return json;
}

// The places that the lines of `differences` show, on both sides: only
// those are worked out where a document has to be walked for them.
void PlaceDifferences(std::vector<EntryDifference>& differences, const EntryCollector& a,
                      const EntryCollector& b) {
    std::vector<EntryPlace*> inA;
    std::vector<EntryPlace*> inB;
    for (EntryDifference& difference : differences) {
        for (EntryPlace& place : difference.aPlaces)
            inA.push_back(&place);
        for (EntryPlace& place : difference.bPlaces)
            inB.push_back(&place);
    }
    a.Place(inA);
    b.Place(inB);
}

// Object by object, so that only the entries of one object of each side are
// held at a time.
CommandResult Diff(CommandContext& context, const DiffArgs& args) {
    const std::unique_ptr<CBaseSysPathConfig> pathsA = SidePaths(args.a, context.pathsFile);
    const std::unique_ptr<CBaseSysPathConfig> pathsB = SidePaths(args.b, context.pathsFile);
    std::string text;
    Json list = Json::MakeArray();
    bool same = true;
    for (const std::string& object : AccessorNames()) {
        EntryCollector a;
        LoadSide(args.a, *pathsA, object, a);
        EntryCollector b(&a);
        LoadSide(args.b, *pathsB, object, b);
        std::vector<EntryDifference> differences = DiffObject(object, a, b);
        PlaceDifferences(differences, a, b);
        for (const EntryDifference& difference : differences) {
            same = false;
            if (context.json)
                list.Append(DifferenceJson(object, difference, a, b));
            else
                text += DifferenceLine(object, difference, a, b);
        }
    }
    CommandResult result;
    result.text = std::move(text);
    result.json.Set("same", same);
    result.json.Set("differences", std::move(list));
    result.exitStatus = same ? 0 : kDifferent;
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
