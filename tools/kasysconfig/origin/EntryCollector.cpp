#include "tools/kasysconfig/origin/EntryCollector.h"

#include <loom/access/XmlDocument.h>

#include <utility>
#include <variant>

#include "tools/kasysconfig/check/XmdxDumpPositions.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

constexpr char kKeySeparator = '\x1f';

std::vector<std::string> KeyOf(const loading::EntryReport& entry) {
    std::vector<std::string> key;
    key.reserve(entry.key.size());
    for (const std::u16string_view part : entry.key)
        key.push_back(CString(part).ToUtf8());
    return key;
}

void TakePlaces(std::vector<EntryPlace>& into, const CollectedEntry& entry) {
    into.insert(into.end(), entry.replaces.begin(), entry.replaces.end());
    into.push_back(entry.origin);
}

}  // namespace

std::string EntryCollector::KeyText(const std::vector<std::string>& key) {
    std::string text;
    for (std::size_t index = 0; index < key.size(); ++index) {
        if (index)
            text += kKeySeparator;
        text += key[index];
    }
    return text;
}

void EntryCollector::OpenFile(const CString& path) {
    openedPaths_.push_back(path);
    files_.push_back(ShownPath(path));
}

void EntryCollector::Report(loading::Severity severity, const loading::Subject& at,
                            const loading::Subject&,
                            loading::FunctionRef<loading::Message()> message) {
    if (severity == loading::Severity::kError && std::holds_alternative<std::monostate>(at))
        errors_.push_back((files_.empty() ? std::string() : files_.back() + ": ") + message().text);
}

EntryPlace EntryCollector::PlaceOf(const loading::Subject& subject) const {
    EntryPlace place;
    place.file = files_.empty() ? 0 : static_cast<std::uint32_t>(files_.size() - 1);
    if (const auto* element = std::get_if<const loom::access::CXmlElement*>(&subject)) {
        place.line = (*element)->GetSourceLine();
        place.column = (*element)->GetSourceColumn();
    } else if (const auto* position = std::get_if<loading::TextPosition>(&subject)) {
        place.line = position->line;
        place.column = position->column;
    } else if (const auto* xmdx = std::get_if<loading::XmdxPlace>(&subject)) {
        place.xmdx = *xmdx;
    }
    return place;
}

void EntryCollector::Entry(const loading::EntryReport& entry) {
    ObjectEntries& object = objects_[entry.object ? entry.object : ""];
    const EntryPlace at = PlaceOf(entry.at);
    switch (entry.step) {
        case loading::EntryStep::kValue:
            SetValue(object, KeyOf(entry), {CString(entry.answer).ToUtf8(), at});
            return;
        case loading::EntryStep::kGroupReplaces:
        case loading::EntryStep::kGroupMerges: {
            const std::string keyText = KeyText(KeyOf(entry));
            object.groups[keyText] = at;
            OpenGroup(object, keyText, at, entry.step == loading::EntryStep::kGroupReplaces);
            return;
        }
        case loading::EntryStep::kPart:
            AddPart(object, KeyOf(entry), {CString(entry.answer).ToUtf8(), at});
            return;
    }
}

CollectedEntry& EntryCollector::Started(ObjectEntries& object, const std::string& keyText,
                                        std::vector<std::string> key, bool list,
                                        const EntryPlace& origin) {
    std::vector<EntryPlace> replaces;
    if (const auto found = object.entries.find(keyText); found != object.entries.end()) {
        TakePlaces(replaces, found->second);
    } else if (const auto gone = object.dropped.find(keyText); gone != object.dropped.end()) {
        replaces = std::move(gone->second);
        object.dropped.erase(gone);
    }
    CollectedEntry& entry = object.entries[keyText];
    entry = CollectedEntry{std::move(key), list, {}, origin, std::move(replaces)};
    return entry;
}

void EntryCollector::SetValue(ObjectEntries& object, std::vector<std::string> key, EntryPart part) {
    const std::string keyText = KeyText(key);
    const EntryPlace origin = part.place;
    Started(object, keyText, std::move(key), false, origin).parts.push_back(std::move(part));
}

void EntryCollector::OpenGroup(ObjectEntries& object, const std::string& keyText,
                               const EntryPlace& at, bool replaces) {
    Entries& entries = object.entries;
    if (!replaces) {
        // A list that goes on: it comes from this group now, and from the earlier ones.
        if (const auto found = entries.find(keyText); found != entries.end()) {
            found->second.replaces.push_back(found->second.origin);
            found->second.origin = at;
        }
        return;
    }
    // The group's own list and the entries under it are gone; those that come
    // again replace them.
    const std::string under = keyText + kKeySeparator;
    const auto first = entries.lower_bound(keyText);
    auto last = first;
    while (last != entries.end() &&
           (last->first == keyText || last->first.compare(0, under.size(), under) == 0)) {
        TakePlaces(object.dropped[last->first], last->second);
        ++last;
    }
    entries.erase(first, last);
}

void EntryCollector::AddPart(ObjectEntries& object, std::vector<std::string> key, EntryPart part) {
    const std::string keyText = KeyText(key);
    auto found = object.entries.find(keyText);
    if (found == object.entries.end()) {
        // The list starts at its group, or at its first part when it has none.
        const auto group = object.groups.find(keyText);
        const EntryPlace origin = group != object.groups.end() ? group->second : part.place;
        Started(object, keyText, std::move(key), true, origin);
        found = object.entries.find(keyText);
    }
    found->second.parts.push_back(std::move(part));
}

void EntryCollector::PlaceClassificationEntries() {
    std::map<std::uint32_t, std::vector<EntryPlace*>> unplaced;
    auto collect = [&](EntryPlace& place) {
        if (place.xmdx)
            unplaced[place.file].push_back(&place);
    };
    for (auto& [name, entries] : objects_) {
        for (auto& [key, entry] : entries.entries) {
            collect(entry.origin);
            for (EntryPlace& place : entry.replaces)
                collect(place);
            for (EntryPart& part : entry.parts)
                collect(part.place);
        }
    }
    for (auto& [file, places] : unplaced) {
        std::vector<loading::XmdxPlace> wanted;
        wanted.reserve(places.size());
        for (const EntryPlace* place : places)
            wanted.push_back(*place->xmdx);
        const XmdxDumpPositions positions =
            XmdxDumpPositions::OfFile(openedPaths_[file], std::move(wanted));
        for (EntryPlace* place : places) {
            const XmdxDumpPositions::Position at = positions.Of(*place->xmdx);
            place->line = at.line;
            place->column = at.column;
            place->xmdx.reset();
        }
    }
}

const EntryCollector::Entries& EntryCollector::Of(const std::string& object) const {
    static const Entries kNone;
    const auto found = objects_.find(object);
    return found == objects_.end() ? kNone : found->second.entries;
}

const CollectedEntry* EntryCollector::Find(const std::string& object,
                                           const std::vector<std::string>& key) const {
    const Entries& entries = Of(object);
    const auto found = entries.find(KeyText(key));
    return found == entries.end() ? nullptr : &found->second;
}

}  // namespace kasys::tool
