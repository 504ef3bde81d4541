/*
 * Builds, from what loaders report, a table per object from key path to answer, with the answer's
 * place and the places it replaced. Single values wait in a small ring, which gives prefetched
 * memory time to arrive, before Started enters them; groups and list parts settle the ring first,
 * because they depend on what came before. An object that the base collector also holds finds
 * shared keys through the base's index and keeps only its other keys in its own. Histories and
 * list parts are chains of numbers into shared vectors, linked newest first and reversed when
 * read. Settle has to run before look-ups and before a collector serves as a base.
 */
#include "tools/kasysconfig/origin/EntryCollector.h"

#include <loom/access/XmdxDumpLines.h>
#include <loom/access/XmlDocument.h>

#include <algorithm>
#include <functional>
#include <map>
#include <variant>

#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

// Joins the parts of a key into one string, so that a prefix ending before a separator is the key
// of an enclosing group. KeyParts splits at it again, which relies on no part containing it.
constexpr char kKeySeparator = '\x1f';
constexpr std::uint32_t kNone = CollectedEntry::kNone;
// A power of two, and GrowIndex only doubles it: slots are picked with the mask size - 1.
constexpr std::size_t kFirstSlots = 64;
// How many entries ahead the slots are fetched when waiting entries are indexed.
constexpr std::size_t kFetchedAhead = 16;

// An element of a classification document, not placed yet: the offset of its
// record stands in the line (negative) and the column.
EntryPlace UnplacedXmdx(const loading::XmdxPlace& place) {
    // Offset 5 becomes line -1, column 5; offset 2147483653, which is 2^31 + 5, becomes line -2,
    // column 5. Taking the high bits from -1 keeps the line negative even for small offsets.
    return {0, -1 - static_cast<std::int32_t>(place.record >> 31),
            static_cast<std::int32_t>(place.record & 0x7fffffff)};
}

bool IsUnplacedXmdx(const EntryPlace& place) {
    return place.line < 0;
}

// The inverse of UnplacedXmdx, valid only while the line is still negative: line -2, column 5
// gives 1 * 2^31 + 5 again.
std::uint64_t RecordOf(const EntryPlace& place) {
    return (static_cast<std::uint64_t>(-1 - place.line) << 31) |
           static_cast<std::uint64_t>(place.column);
}

}  // namespace

// Both vectors grow together, so one file number serves for the shown name and for the path that
// Place opens again. Entries reported afterwards belong to this file until the next call.
void EntryCollector::OpenFile(const CString& path) {
    openedPaths_.push_back(path);
    files_.push_back(ShownPath(path));
}

void EntryCollector::Report(loading::Severity severity, const loading::Subject& at,
                            const loading::Subject&,
                            loading::FunctionRef<loading::Message()> message) {
    // Only errors without a place are kept. The message is a callback, so its text is built for
    // these alone.
    if (severity == loading::Severity::kError && std::holds_alternative<std::monostate>(at))
        errors_.push_back((files_.empty() ? std::string() : files_.back() + ": ") + message().text);
}

// The file is the one opened last. Elements and text positions give their line and column at once;
// a classification record keeps its offset until Place turns it into a line.
EntryPlace EntryCollector::PlaceOf(const loading::Subject& subject) const {
    EntryPlace place;
    if (const auto* xmdx = std::get_if<loading::XmdxPlace>(&subject))
        place = UnplacedXmdx(*xmdx);
    place.file = files_.empty() ? 0 : static_cast<std::uint32_t>(files_.size() - 1);
    if (const auto* element = std::get_if<const loom::access::CXmlElement*>(&subject)) {
        const loom::access::CXmlElement::SourcePosition position = (*element)->GetSourcePosition();
        place.line = position.line;
        place.column = position.column;
    } else if (const auto* position = std::get_if<loading::TextPosition>(&subject)) {
        place.line = position->line;
        place.column = position->column;
    }
    return place;
}

EntryCollector::ObjectEntries& EntryCollector::Object(const char* name) {
    // Loaders tend to report many entries of one object in a row, so the name's address is
    // compared before its text. This relies on an address standing for the same name throughout.
    // Queued values also keep pointers to these objects, so objects_ must not move its elements
    // when it grows.
    if (name == lastName_ && last_)
        return *last_;
    const std::string wanted = name ? name : "";
    auto found = std::find_if(objects_.begin(), objects_.end(),
                              [&](const ObjectEntries& object) { return object.name == wanted; });
    if (found == objects_.end()) {
        ObjectEntries& made = objects_.emplace_back();
        made.name = wanted;
        // ofBase maps a base entry's number to this side's number for the same key, kNone until
        // the key is reported here. It is sized once, so the base must be settled and gain no
        // entries afterwards.
        if (base_ && (made.base = base_->FindObject(wanted)))
            made.ofBase.assign(made.base->entries.Count(), kNone);
        found = std::prev(objects_.end());
    }
    lastName_ = name;
    last_ = &*found;
    return *found;
}

const EntryCollector::ObjectEntries* EntryCollector::FindObject(const std::string& name) const {
    const auto found =
        std::find_if(objects_.begin(), objects_.end(),
                     [&](const ObjectEntries& object) { return object.name == name; });
    return found == objects_.end() ? nullptr : &*found;
}

// Cut to 32 bits to keep slots small. Equal hashes do not mean equal keys, so SlotIndex compares
// the keys as well.
std::uint32_t EntryCollector::HashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

// Linear probing: returns the slot that holds the key, or the free slot where it would go. The
// table must not be empty, and the search ends for an absent key only because some slots stay
// free.
std::size_t EntryCollector::SlotIndex(const ObjectEntries& object, std::string_view key,
                                      std::uint32_t hash) {
    const std::size_t mask = object.slots.size() - 1;
    std::size_t slot = hash & mask;
    for (;; slot = (slot + 1) & mask) {
        const Slot& at = object.slots[slot];
        if (at.entry == kNone || (at.hash == hash && object.entries.At(at.entry).Key() == key))
            return slot;
    }
}

std::uint32_t EntryCollector::IndexedEntry(const ObjectEntries& object, std::string_view key,
                                           std::uint32_t hash) {
    return object.slots.empty() ? kNone : object.slots[SlotIndex(object, key, hash)].entry;
}

// A key that the base holds is recorded in ofBase and not in the object's own index, so the base
// is asked first. The result may be a dropped entry; LiveEntry filters those out.
std::uint32_t EntryCollector::Lookup(const ObjectEntries& object, std::string_view key,
                                     std::uint32_t hash) {
    const std::uint32_t inBase = BaseNumber(object, key, hash, kNone);
    return inBase == kNone ? IndexedEntry(object, key, hash) : object.ofBase[inBase];
}

bool EntryCollector::StandsAt(const ObjectEntries& base, std::uint32_t number,
                              std::string_view key) {
    return number < base.entries.Count() && base.entries.At(number).Key() == key;
}

// Tries the number `near` first, since two sides often report the same keys in the same order, and
// then comparing one key saves the hash look-up. A wrong guess only costs that comparison.
std::uint32_t EntryCollector::BaseNumber(const ObjectEntries& object, std::string_view key,
                                         std::uint32_t hash, std::uint32_t near) {
    if (!object.base)
        return kNone;
    return StandsAt(*object.base, near, key) ? near : IndexedEntry(*object.base, key, hash);
}

CollectedEntry* EntryCollector::LiveEntry(const ObjectEntries& object, std::string_view key) {
    const std::uint32_t found = Lookup(object, key);
    return found != kNone && !object.entries.At(found).dropped ? &object.entries.At(found)
                                                               : nullptr;
}

// Makes room for `entries` keys at no more than half full: 33 keys need 66 slots, so 64 becomes
// 128. The hashes kept in the slots spare reading the keys again.
void EntryCollector::GrowIndex(ObjectEntries& object, std::size_t entries) {
    std::size_t size = std::max(kFirstSlots, object.slots.size());
    while (size < entries * 2)
        size *= 2;
    std::vector<Slot> old(size, Slot{kNone, 0});
    old.swap(object.slots);
    // The keys differ: each goes to the first free slot from its hash's.
    const std::size_t mask = object.slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == kNone)
            continue;
        std::size_t at = slot.hash & mask;
        while (object.slots[at].entry != kNone)
            at = (at + 1) & mask;
        object.slots[at] = slot;
    }
}

// The key must not be indexed yet, and its entry must not be in the base, where ofBase takes the
// place of this index.
void EntryCollector::Index(ObjectEntries& object, std::string_view key, std::uint32_t hash,
                           std::uint32_t index) {
    // At most half the slots are taken.
    if ((std::size_t{object.indexed} + 1) * 2 > object.slots.size())
        GrowIndex(object, std::size_t{object.indexed} + 1);
    object.slots[SlotIndex(object, key, hash)] = {index, hash};
    ++object.indexed;
}

// Adds the entry to the replacing groups that enclose it, so that reopening one can drop it. For a
// key of parts a, b and c the groups a, a-b and a-b-c are tried; the last is the entry's own key,
// which covers a group's own list.
void EntryCollector::JoinGroups(ObjectEntries& object, std::uint32_t index) {
    if (!object.groupsReplace)
        return;
    const std::string_view key = object.entries.At(index).Key();
    for (std::size_t end = key.find(kKeySeparator);; end = key.find(kKeySeparator, end + 1)) {
        const auto group = object.groups.find(key.substr(0, end));
        if (group != object.groups.end() && group->second.replaces)
            group->second.members.push_back(index);
        if (end == std::string_view::npos)
            return;
    }
}

// Puts a place in front of the chain `next` and returns the number of the new head.
std::uint32_t EntryCollector::Link(const EntryPlace& place, std::uint32_t next) {
    places_.push_back({place, next});
    return static_cast<std::uint32_t>(places_.size() - 1);
}

void EntryCollector::Entry(const loading::EntryReport& entry) {
    ObjectEntries& object = Object(entry.object);
    keyText_.clear();
    for (std::size_t index = 0; index < entry.key.size(); ++index) {
        if (index)
            keyText_ += kKeySeparator;
        AppendUtf8(keyText_, entry.key[index]);
    }
    const EntryPlace at = PlaceOf(entry.at);
    switch (entry.step) {
        case loading::EntryStep::kValue:
            Queue(object, entry.answer, at);
            return;
        case loading::EntryStep::kGroupReplaces:
        case loading::EntryStep::kGroupMerges:
            // Values reported earlier must be entered before the group opens, or they would count
            // as coming after it and escape being dropped.
            Settle();
            OpenGroup(object, keyText_, at, entry.step == loading::EntryStep::kGroupReplaces);
            return;
        case loading::EntryStep::kPart:
            // AddPart looks the list up, which needs the index complete and the earlier values
            // entered.
            Settle();
            answerText_.clear();
            AppendUtf8(answerText_, entry.answer);
            AddPart(object, keyText_, answerText_, at);
            return;
    }
}

// Key and answer are copied into one string split at keySize, because keyText_ is reused by the
// next report. When the ring is full, its oldest value is entered first, which keeps the order of
// the reports.
void EntryCollector::Queue(ObjectEntries& object, std::u16string_view answer,
                           const EntryPlace& at) {
    if (queueCount_ == kQueued)
        EnterOldest();
    PendingValue& value = queue_[(queueFirst_ + queueCount_++) % kQueued];
    value.object = &object;
    value.text = keyText_;
    value.keySize = keyText_.size();
    AppendUtf8(value.text, answer);
    value.hash = HashOf(keyText_);
    value.at = at;
    // The guess is the number this value gets if the queued ones before it become new entries of
    // the same object: with 10 entries and two values ahead, number 12.
    FetchAhead(object, keyText_, value.hash,
               object.entries.Count() + static_cast<std::uint32_t>(queueCount_ - 1));
}

// Touches the memory that Started will need a few values later. It changes no state, so a wrong
// guess costs only time.
void EntryCollector::FetchAhead(const ObjectEntries& object, std::string_view key,
                                std::uint32_t hash, std::uint32_t near) {
    if (Waits(object))
        return;
    // Most keys of a side with a base are the base's.
    const ObjectEntries* indexed = &object;
    if (object.base) {
        // The comparison has already brought in the base entry that Started will read, so no slot
        // is needed.
        if (StandsAt(*object.base, near, key))
            return;
        indexed = object.base;
    }
    if (!indexed->slots.empty())
        __builtin_prefetch(&indexed->slots[hash & (indexed->slots.size() - 1)]);
}

// The value leaves the ring only after Started has returned, since the key and place passed to it
// lie in the ring's slot.
void EntryCollector::EnterOldest() {
    const PendingValue& value = queue_[queueFirst_];
    Started(*value.object, value.text, value.keySize, value.hash, false, value.at);
    queueFirst_ = (queueFirst_ + 1) % kQueued;
    --queueCount_;
}

// The ring is emptied first, because entering its values can add entries that still have to be
// indexed. Calling it again with nothing new reported changes nothing.
void EntryCollector::Settle() {
    while (queueCount_ > 0)
        EnterOldest();
    for (ObjectEntries& object : objects_) {
        if (Waits(object))
            IndexWaiting(object);
    }
}

// Indexes the entries from waitingFrom on and merges those with equal keys, moving the kept ones
// down over the gaps. For waiting keys A, B, A, C numbered 0 to 3, the second A overwrites entry
// 0, C moves to 2, and three entries remain. Numbers of waiting entries are therefore not final
// before this has run.
void EntryCollector::IndexWaiting(ObjectEntries& object) {
    const std::uint32_t count = object.entries.Count();
    if (object.waitingFrom == count)
        return;
    // Counts duplicates too, so the table cannot need to grow during the loop, where it would
    // invalidate the mask and the slot reference.
    const std::size_t entries = std::size_t{object.indexed} + (count - object.waitingFrom);
    if (entries * 2 > object.slots.size())
        GrowIndex(object, entries);
    // The keys' hashes first, so that each slot can be fetched a few entries ahead.
    std::vector<std::uint32_t> hashes;
    hashes.reserve(count - object.waitingFrom);
    for (std::uint32_t number = object.waitingFrom; number < count; ++number)
        hashes.push_back(HashOf(object.entries.At(number).Key()));
    const std::size_t mask = object.slots.size() - 1;
    std::uint32_t kept = object.waitingFrom;
    for (std::uint32_t number = object.waitingFrom; number < count; ++number) {
        const std::size_t at = number - object.waitingFrom;
        if (at + kFetchedAhead < hashes.size())
            __builtin_prefetch(&object.slots[hashes[at + kFetchedAhead] & mask]);
        const CollectedEntry entry = object.entries.At(number);
        const std::uint32_t hash = hashes[at];
        Slot& slot = object.slots[SlotIndex(object, entry.Key(), hash)];
        if (slot.entry == kNone) {
            // `kept` never exceeds `number`, so this overwrites only entries already handled. The
            // slot gets the new number, which later probes use to read the key.
            object.entries.At(kept) = entry;
            slot = {kept++, hash};
            ++object.indexed;
        } else {
            // A later report of the same key wins, and the earlier place goes into its history.
            Overwrite(object.entries.At(slot.entry), entry.text, entry.valueSize, entry.origin,
                      entry.list);
        }
    }
    object.entries.Truncate(kept);
    object.waitingFrom = kept;
}

void EntryCollector::Overwrite(CollectedEntry& entry, const char* text, std::uint32_t valueSize,
                               const EntryPlace& origin, bool list) {
    const std::uint32_t replaced = Link(entry.origin, entry.replaced);
    entry = CollectedEntry{text, entry.keySize, valueSize, origin, kNone, replaced, list, false};
}

// Stores text only when the answer differs from both the entry's present one and the base's. Both
// candidates stand under the same key, so their text can be shared whole. Text shared with the
// base requires the base collector to outlive this one.
const char* EntryCollector::StoredText(std::string_view text, std::size_t keySize,
                                       const CollectedEntry* entry, const CollectedEntry* same) {
    const std::string_view answer = text.substr(keySize);
    if (entry && entry->Value() == answer)
        return entry->text;
    if (same && same->Value() == answer)
        return same->text;
    return texts_.Store(text).data();
}

// Enters a single value or starts a list, whose text is the key alone and whose answer is
// therefore empty. A known key keeps its number and gets the new answer; otherwise an entry is
// added and recorded in ofBase or the index.
CollectedEntry& EntryCollector::Started(ObjectEntries& object, std::string_view text,
                                        std::size_t keySize, std::uint32_t hash, bool list,
                                        const EntryPlace& origin) {
    const std::string_view key = text.substr(0, keySize);
    // The number a new entry would get is the best guess for the base's when both sides run in
    // step.
    const std::uint32_t inBase = BaseNumber(object, key, hash, object.entries.Count());
    const CollectedEntry* const same = inBase == kNone ? nullptr : &object.base->entries.At(inBase);
    const bool waits = Waits(object);
    // While the object waits, a key outside the base is not looked up: it is added even if it is a
    // duplicate, and IndexWaiting merges it later.
    std::uint32_t index = same    ? object.ofBase[inBase]
                          : waits ? kNone
                                  : IndexedEntry(object, key, hash);
    if (index == kNone) {
        index = object.entries.Count();
        CollectedEntry& entry = object.entries.Add();
        entry.text = StoredText(text, keySize, nullptr, same);
        entry.keySize = static_cast<std::uint32_t>(keySize);
        entry.valueSize = static_cast<std::uint32_t>(text.size() - keySize);
        entry.origin = origin;
        entry.list = list;
        if (same)
            object.ofBase[inBase] = index;
        else if (!waits)
            Index(object, key, hash, index);
        JoinGroups(object, index);
        return entry;
    }
    CollectedEntry& entry = object.entries.At(index);
    // Read before Overwrite clears the flag. A dropped entry was removed from the reopened group's
    // members and has to join again, while a live one is still a member. Outer groups may then
    // list it twice, which only sets its flag twice.
    const bool joins = entry.dropped;
    Overwrite(entry, StoredText(text, keySize, &entry, same),
              static_cast<std::uint32_t>(text.size() - keySize), origin, list);
    if (joins)
        JoinGroups(object, index);
    return entry;
}

// Records the latest opening of the group under `key`. A merging group leaves the entries as they
// are and only moves a live list's origin to the new place, with the old one going into its
// history.
void EntryCollector::OpenGroup(ObjectEntries& object, std::string_view key, const EntryPlace& at,
                               bool replaces) {
    auto group = object.groups.find(key);
    if (group == object.groups.end())
        group = object.groups.emplace(texts_.Store(key), GroupRecord{}).first;
    group->second.place = at;
    group->second.replaces = replaces;
    object.groupsReplace = object.groupsReplace || replaces;
    if (!replaces) {
        // A list that goes on: it comes from this group now, and from the earlier ones.
        if (CollectedEntry* const list = LiveEntry(object, key)) {
            list->replaced = Link(list->origin, list->replaced);
            list->origin = at;
        }
        return;
    }
    // The group's own list and the entries under it are gone; those that come
    // again replace them.
    for (const std::uint32_t member : group->second.members)
        object.entries.At(member).dropped = true;
    // The dropped entries keep their numbers, which the index and ofBase still refer to, so a key
    // that returns takes up its old entry and history.
    group->second.members.clear();
}

// Appends to the live list under `key`, starting one when there is none or the old one was
// dropped.
void EntryCollector::AddPart(ObjectEntries& object, std::string_view key, std::string_view answer,
                             const EntryPlace& at) {
    CollectedEntry* list = LiveEntry(object, key);
    if (!list) {
        // The list starts at its group, or at its first part when it has none.
        const auto group = object.groups.find(key);
        list = &Started(object, key, key.size(), HashOf(key), true,
                        group != object.groups.end() ? group->second.place : at);
    }
    parts_.push_back({{texts_.Store(answer), at}, kNone});
    const auto part = static_cast<std::uint32_t>(parts_.size() - 1);
    // The new part points to the one before it, so parts a, b, c are chained c, b, a and Parts
    // turns them round.
    parts_[part].next = list->lastPart;
    list->lastPart = part;
}

// Gathers the origins, list parts and replaced places into one request, so that a file is not
// walked separately for each kind. The pointers go into the collector's own storage, which must
// not grow until Place returns.
void EntryCollector::PlaceClassificationEntries() {
    std::vector<EntryPlace*> places;
    for (ObjectEntries& object : objects_) {
        for (std::uint32_t index = 0; index < object.entries.Count(); ++index)
            places.push_back(&object.entries.At(index).origin);
    }
    for (PartLink& link : parts_)
        places.push_back(&link.part.place);
    for (PlaceLink& link : places_)
        places.push_back(&link.place);
    Place(places);
}

// Works out lines and columns in place, leaving alone the places whose line is not negative.
// Requests are grouped by file, so that one pass over a document answers them together.
void EntryCollector::Place(const std::vector<EntryPlace*>& places) const {
    std::map<std::uint32_t, std::vector<EntryPlace*>> unplaced;
    for (EntryPlace* place : places) {
        if (IsUnplacedXmdx(*place))
            unplaced[place->file].push_back(place);
    }
    for (auto& [file, inFile] : unplaced) {
        std::vector<std::uint64_t> records;
        records.reserve(inFile.size());
        for (const EntryPlace* place : inFile)
            records.push_back(RecordOf(*place));
        const auto lines =
            loom::access::CXmdxDumpLines::OfFile(openedPaths_[file], std::move(records));
        for (EntryPlace* place : inFile) {
            // Taken before the line and column are written, because the record offset is stored in
            // them.
            const loom::access::CXmdxDumpLines::Position at = lines.Of(RecordOf(*place));
            place->line = at.line;
            place->column = at.column;
        }
    }
}

// The order is that of each key's first report; a later value does not move its entry. Dropped
// entries are still included, so the caller has to check for them. An unknown object gives an
// empty table.
const CollectedEntries& EntryCollector::InReportOrder(const std::string& object) const {
    static const CollectedEntries kNone;
    const ObjectEntries* const found = FindObject(object);
    return found ? found->entries : kNone;
}

const CollectedEntry* EntryCollector::Find(const std::string& object,
                                           const std::vector<std::string>& key) const {
    std::string text;
    for (const std::string& part : key) {
        // Comparing addresses rather than texts keeps the separator between equal parts too.
        if (&part != &key.front())
            text += kKeySeparator;
        text += part;
    }
    return FindKey(object, text);
}

const CollectedEntry* EntryCollector::FindKey(const std::string& object,
                                              std::string_view key) const {
    const ObjectEntries* const found = FindObject(object);
    return found ? LiveEntry(*found, key) : nullptr;
}

// A single value counts as one part at its own origin, so callers can treat values and lists
// alike.
std::vector<EntryPart> EntryCollector::Parts(const CollectedEntry& entry) const {
    if (!entry.list)
        return {{entry.Value(), entry.origin}};
    std::vector<EntryPart> parts;
    for (std::uint32_t part = entry.lastPart; part != kNone; part = parts_[part].next)
        parts.push_back(parts_[part].part);
    std::reverse(parts.begin(), parts.end());
    return parts;
}

// Oldest first, and empty for an entry that replaced nothing.
std::vector<EntryPlace> EntryCollector::Replaced(const CollectedEntry& entry) const {
    std::vector<EntryPlace> places;
    for (std::uint32_t link = entry.replaced; link != kNone; link = places_[link].next)
        places.push_back(places_[link].place);
    std::reverse(places.begin(), places.end());
    return places;
}

// There is one more part than there are separators, so empty parts survive and an empty key gives
// one empty part.
std::vector<std::string> EntryCollector::KeyParts(const CollectedEntry& entry) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = entry.Key().find(kKeySeparator, start);
        // At the last part `end` is npos, and the oversized length is cut to the rest of the key.
        parts.emplace_back(entry.Key().substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace kasys::tool
