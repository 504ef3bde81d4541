#include "tools/kasysconfig/origin/AnswerOrigins.h"

#include "tools/kasysconfig/origin/CollectEntries.h"
#include "tools/kasysconfig/origin/EntryDiff.h"

namespace kasys::tool {
namespace {

// The text the program prints for `result` without --json.
std::string ShownText(const CommandResult& result) {
    if (result.text)
        return *result.text;
    Json shown = result.json;
    return shown.Erase("found").ToText();
}

}  // namespace

AnswerOrigins::AnswerOrigins(CommandContext& context, const std::string& object)
    : wanted_(context.showOrigin), object_(object) {
    if (wanted_)
        CollectEntries(context.paths, entries_, object);
}

const CollectedEntry* AnswerOrigins::Find(const std::vector<std::string>& key) const {
    return wanted_ ? entries_.Find(object_, key) : nullptr;
}

void AnswerOrigins::AddEntryOrigin(CommandResult& result, const CollectedEntry& entry) const {
    result.json.Set("origin", PlaceJson(entries_, entry.origin));
    if (entry.replaces.empty())
        return;
    Json replaces = Json::MakeArray();
    for (const EntryPlace& place : entry.replaces)
        replaces.Append(PlaceJson(entries_, place));
    result.json.Set("replaces", std::move(replaces));
}

void AnswerOrigins::AddValue(CommandResult& result, const std::vector<std::string>& key) const {
    const CollectedEntry* const entry = Find(key);
    if (!entry)
        return;
    std::string text = ShownText(result) + "origin: " + PlaceText(entries_, entry->origin) + "\n";
    for (const EntryPlace& place : entry->replaces)
        text += "replaces: " + PlaceText(entries_, place) + "\n";
    AddEntryOrigin(result, *entry);
    result.text = std::move(text);
}

void AnswerOrigins::AddList(CommandResult& result, const std::vector<std::string>& key,
                            std::size_t linesBefore) const {
    const CollectedEntry* const entry = Find(key);
    if (!entry)
        return;
    const std::string shown = ShownText(result);
    std::string text;
    std::size_t line = 0;
    for (std::size_t start = 0; start < shown.size(); ++line) {
        const std::size_t end = shown.find('\n', start);
        text += shown.substr(start, end - start);
        if (line >= linesBefore && line - linesBefore < entry->parts.size())
            text += "  " + PlaceText(entries_, entry->parts[line - linesBefore].place);
        text += "\n";
        start = end == std::string::npos ? shown.size() : end + 1;
    }
    text += "origin: " + PlaceText(entries_, entry->origin) + "\n";
    for (const EntryPlace& place : entry->replaces)
        text += "replaces: " + PlaceText(entries_, place) + "\n";
    Json origins = Json::MakeArray();
    for (const EntryPart& part : entry->parts)
        origins.Append(PlaceJson(entries_, part.place));
    result.json.Set("origins", std::move(origins));
    AddEntryOrigin(result, *entry);
    result.text = std::move(text);
}

}  // namespace kasys::tool
