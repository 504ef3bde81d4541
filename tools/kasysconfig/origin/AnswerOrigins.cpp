/*
 * Adds to a command's answer the places in the configuration that it came from. The constructor
 * collects the entries of one configuration object, and only when the context asks for origins;
 * otherwise Find gives null and AddValue and AddList leave the answer as it was. The adding
 * methods write each place twice, into the JSON and into the text. They take the shown text first,
 * because it may be made from the JSON they are about to extend.
 */
#include "tools/kasysconfig/origin/AnswerOrigins.h"

#include "tools/kasysconfig/origin/CollectEntries.h"
#include "tools/kasysconfig/origin/EntryDiff.h"

namespace kasys::tool {

std::string ShownText(const CommandResult& result) {
    if (result.text)
        return *result.text;
    // Works on a copy, so "found" is dropped from the text but stays in the answer's JSON.
    Json shown = result.json;
    return shown.Erase("found").ToText();
}

AnswerOrigins::AnswerOrigins(CommandContext& context, const std::string& object)
    : wanted_(context.showOrigin), object_(object) {
    if (wanted_) {
        CollectEntries(context.paths, entries_, object);
        entries_.PlaceClassificationEntries();
    }
}

const CollectedEntry* AnswerOrigins::Find(const std::vector<std::string>& key) const {
    // Null means either that origins are not wanted or that the key has no entry; callers treat
    // both alike.
    return wanted_ ? entries_.Find(object_, key) : nullptr;
}

std::string AnswerOrigins::PlaceText(const EntryPlace& place) const {
    // The qualifier is needed: inside the class the plain name would find this member and hide the
    // free function.
    return tool::PlaceText(entries_, place);
}

Json AnswerOrigins::PlaceJson(const EntryPlace& place) const {
    return tool::PlaceJson(entries_, place);
}

void AnswerOrigins::SetOrigin(Json& object, const CollectedEntry& entry) const {
    object.Set("origin", PlaceJson(entry.origin));
    const std::vector<EntryPlace> replaced = entries_.Replaced(entry);
    // "replaces" is left out, not set to an empty array, when the entry replaced nothing.
    if (replaced.empty())
        return;
    Json replaces = Json::MakeArray();
    for (const EntryPlace& place : replaced)
        replaces.Append(PlaceJson(place));
    object.Set("replaces", std::move(replaces));
}

std::string AnswerOrigins::OriginLines(const CollectedEntry& entry) const {
    std::string text = "origin: " + PlaceText(entry.origin) + "\n";
    for (const EntryPlace& place : entries_.Replaced(entry))
        text += "replaces: " + PlaceText(place) + "\n";
    return text;
}

void AnswerOrigins::AddValue(CommandResult& result, const std::vector<std::string>& key) const {
    if (const CollectedEntry* const entry = Find(key))
        AddEntry(result, *entry);
}

void AnswerOrigins::AddEntry(CommandResult& result, const CollectedEntry& entry) const {
    const std::string text = ShownText(result) + OriginLines(entry);
    SetOrigin(result.json, entry);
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
    // With linesBefore 1, two parts and the text "H\nA\nB\n", H stays bare, A gets the first place
    // and B the second.
    for (std::size_t start = 0; start < shown.size(); ++line) {
        const std::size_t end = shown.find('\n', start);
        // On a last line without a line break `end` is npos; substr then stops at the end of the
        // text.
        text += shown.substr(start, end - start);
        // The first comparison keeps the unsigned subtraction from wrapping; the second leaves
        // lines beyond the parts unmarked.
        if (line >= linesBefore && line - linesBefore < parts.size())
            text += "  " + PlaceText(parts[line - linesBefore].place);
        text += "\n";
        start = end == std::string::npos ? shown.size() : end + 1;
    }
    text += OriginLines(*entry);
    Json origins = Json::MakeArray();
    for (const EntryPart& part : parts)
        origins.Append(PlaceJson(part.place));
    result.json.Set("origins", std::move(origins));
    SetOrigin(result.json, *entry);
    result.text = std::move(text);
}

}  // namespace kasys::tool
