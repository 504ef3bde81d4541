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
    const std::vector<EntryPlace> replaced = entries_.Replaced(entry);
    if (replaced.empty())
        return;
    Json replaces = Json::MakeArray();
    for (const EntryPlace& place : replaced)
        replaces.Append(PlaceJson(entries_, place));
    result.json.Set("replaces", std::move(replaces));
}

std::string AnswerOrigins::OriginLines(const CollectedEntry& entry) const {
    std::string text = "origin: " + PlaceText(entries_, entry.origin) + "\n";
    for (const EntryPlace& place : entries_.Replaced(entry))
        text += "replaces: " + PlaceText(entries_, place) + "\n";
    return text;
}

void AnswerOrigins::AddValue(CommandResult& result, const std::vector<std::string>& key) const {
    const CollectedEntry* const entry = Find(key);
    if (!entry)
        return;
    const std::string text = ShownText(result) + OriginLines(*entry);
    AddEntryOrigin(result, *entry);
    result.text = std::move(text);
}

void AnswerOrigins::AddList(CommandResult& result, const std::vector<std::string>& key,
                            std::size_t linesBefore) const {
    const CollectedEntry* const entry = Find(key);
    if (!entry)
        return;
    const std::string shown = ShownText(result);
    const std::vector<EntryPart> parts = entries_.Parts(*entry);
    std::string text;
    std::size_t line = 0;
    for (std::size_t start = 0; start < shown.size(); ++line) {
        const std::size_t end = shown.find('\n', start);
        text += shown.substr(start, end - start);
        if (line >= linesBefore && line - linesBefore < parts.size())
            text += "  " + PlaceText(entries_, parts[line - linesBefore].place);
        text += "\n";
        start = end == std::string::npos ? shown.size() : end + 1;
    }
    text += OriginLines(*entry);
    Json origins = Json::MakeArray();
    for (const EntryPart& part : parts)
        origins.Append(PlaceJson(entries_, part.place));
    result.json.Set("origins", std::move(origins));
    AddEntryOrigin(result, *entry);
    result.text = std::move(text);
}

}  // namespace kasys::tool
