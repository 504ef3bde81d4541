#pragma once

// A diagnostic sink that keeps the entries the loaders report: per object,
// each key path with its answer and the places it came from.
//
// Packages of hundreds of megabytes report millions of entries, so the store
// is compact: the texts live in large blocks, as UTF-8, the entries of an object in blocks
// of a fixed size found through an open-addressed index of their key texts, the parts
// of lists and the places that entries replaced in two more vectors, chained
// by number. Places are three small integers. A collector made for the other
// side of a comparison keeps no text of its own for an entry whose key and
// answer the first side holds: it points at the first side's.

#include <atl/CString.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/BlockStore.h"
#include "loading/Diagnostics.h"
#include "tools/kasysconfig/origin/TextBlocks.h"

namespace kasys::tool {

// The file (by its number in EntryCollector::Files), line and column of an
// element; 0:0 when it is not known. An element of a classification document
// has a negative line until PlaceClassificationEntries or Place gives it the
// line that `xmdx dump` shows it at.
struct EntryPlace {
    std::uint32_t file = 0;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

struct EntryPart {
    std::string_view text;  // UTF-8
    EntryPlace place;
};

// One entry as a client reaches it: a value, or a list of parts in order.
struct CollectedEntry {
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The key path's parts, each after a U+001F but the first, then a value's
    // answer; UTF-8.
    const char* text = nullptr;
    std::uint32_t keySize = 0;
    std::uint32_t valueSize = 0;
    EntryPlace origin;               // the value, or the group the list opens at
    std::uint32_t lastPart = kNone;  // a list's parts, chained from the last to the first
    std::uint32_t replaced = kNone;  // the places it replaced, latest first
    bool list = false;
    bool dropped = false;  // gone with a group that replaced it

    std::string_view Key() const { return {text, keySize}; }
    std::string_view Value() const { return {text + keySize, valueSize}; }
};

using CollectedEntries = common::BlockStore<CollectedEntry>;

class EntryCollector : public loading::DiagnosticSink {
public:
    EntryCollector() = default;
    // A collector of the other side of `*base`, which has all its entries
    // (Settle) and outlives this one: its texts serve where they are the
    // same, and its index finds the keys that it holds.
    explicit EntryCollector(const EntryCollector* base) : base_(base) {}
    EntryCollector(const EntryCollector&) = delete;
    EntryCollector& operator=(const EntryCollector&) = delete;

    bool WantsContent() const override { return false; }
    bool WantsEntries() const override { return true; }
    void OpenFile(const CString& path) override;
    void Report(loading::Severity severity, const loading::Subject& at,
                const loading::Subject& earlier,
                loading::FunctionRef<loading::Message()> message) override;
    void Entry(const loading::EntryReport& entry) override;
    // Enters the values still queued: the reports are over. The queries see
    // what was reported before it.
    void Settle();

    // Gives the places of the classification's entries the lines that
    // `xmdx dump` shows them at: all of them, or those of `places` (places
    // of this collector's files), each file walked once.
    void PlaceClassificationEntries();
    void Place(const std::vector<EntryPlace*>& places) const;

    // Each entry that clients reach of the object of accessor `object`, in no
    // particular order.
    template <class Visit>
    void ForEachEntry(const std::string& object, Visit&& visit) const {
        if (const ObjectEntries* const found = FindObject(object)) {
            for (std::uint32_t index = 0; index < found->entries.Count(); ++index) {
                if (!found->entries.At(index).dropped)
                    visit(found->entries.At(index));
            }
        }
    }
    // The entries of the object, dropped ones too, in the order they were
    // first reported; none when it has none.
    const CollectedEntries& InReportOrder(const std::string& object) const;
    const CollectedEntry* Find(const std::string& object,
                               const std::vector<std::string>& key) const;
    // By the key text (CollectedEntry::key) of an entry of another collector.
    const CollectedEntry* FindKey(const std::string& object, std::string_view key) const;

    // A value's one part, or a list's parts in order.
    std::vector<EntryPart> Parts(const CollectedEntry& entry) const;
    // The places of the entries that `entry` replaced or merged with, earliest first.
    std::vector<EntryPlace> Replaced(const CollectedEntry& entry) const;
    static std::vector<std::string> KeyParts(const CollectedEntry& entry);

    // The files opened, as the programs show them.
    const std::vector<std::string>& Files() const { return files_; }
    // The errors reported on whole files: a file that cannot be read as its
    // loader needs it.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    struct PartLink {
        EntryPart part;
        std::uint32_t next;
    };
    struct PlaceLink {
        EntryPlace place;
        std::uint32_t next;
    };
    // The latest group opened under a key text, and, for a group that
    // replaces, the entries made under it since, which its next opening drops.
    struct GroupRecord {
        EntryPlace place;
        bool replaces = false;
        std::vector<std::uint32_t> members;
    };
    // A place of the index: the number of an entry (kNone: free) and the
    // low bits of its key's hash.
    struct Slot {
        std::uint32_t entry;
        std::uint32_t hash;
    };
    // The entries of one object, with an open-addressed index of their key
    // texts: a power of two of slots.
    struct ObjectEntries {
        std::string name;
        CollectedEntries entries;
        std::vector<Slot> slots;
        std::unordered_map<std::string_view, GroupRecord> groups;
        bool groupsReplace = false;  // whether any group of the object replaces
        std::uint32_t indexed = 0;   // the entries that `slots` finds
        // The entries from this number on wait to be indexed (see Waits).
        std::uint32_t waitingFrom = 0;
        const ObjectEntries* base = nullptr;  // the same object of the base
        // This side's entry of each of the base's keys, or kNone: those are
        // found through the base's index.
        std::vector<std::uint32_t> ofBase;
    };
    // A value reported and not entered yet (see Settle).
    struct PendingValue {
        ObjectEntries* object;
        std::string text;  // the key text, then the answer
        std::size_t keySize;
        std::uint32_t hash;
        EntryPlace at;
    };

    ObjectEntries& Object(const char* name);
    const ObjectEntries* FindObject(const std::string& name) const;
    // The slot of `key` in the index: its entry's, or the free one it would take.
    static std::size_t SlotIndex(const ObjectEntries& object, std::string_view key,
                                 std::uint32_t hash);
    static std::uint32_t HashOf(std::string_view key);
    // The number of the entry of `key`, or kNone.
    static std::uint32_t Lookup(const ObjectEntries& object, std::string_view key,
                                std::uint32_t hash);
    static std::uint32_t Lookup(const ObjectEntries& object, std::string_view key) {
        return Lookup(object, key, HashOf(key));
    }
    // The entry of `key` unless it went with a group that replaced it; null
    // when there is none.
    static CollectedEntry* LiveEntry(const ObjectEntries& object, std::string_view key);
    // The same among the entries that the object's own index finds.
    static std::uint32_t IndexedEntry(const ObjectEntries& object, std::string_view key,
                                      std::uint32_t hash);
    // Whether the base's entry `number` has the key `key`: where both sides
    // report alike, a key's entries have the same number.
    static bool StandsAt(const ObjectEntries& base, std::uint32_t number, std::string_view key);
    // The number of the base's entry of `key`, first looked for at `near`;
    // kNone when there is none or no base.
    static std::uint32_t BaseNumber(const ObjectEntries& object, std::string_view key,
                                    std::uint32_t hash, std::uint32_t near);
    // A stored text of `text` (its key of `keySize` bytes, then an answer):
    // that of `entry` or of `same` (the base's entry of the key) where its
    // answer is the same, a new one otherwise.
    const char* StoredText(std::string_view text, std::size_t keySize, const CollectedEntry* entry,
                           const CollectedEntry* same);
    // Enters entry `index`, of `key`, into the object's own index.
    static void Index(ObjectEntries& object, std::string_view key, std::uint32_t hash,
                      std::uint32_t index);
    // Makes the slots a power of two, at least twice `entries`.
    static void GrowIndex(ObjectEntries& object, std::size_t entries);
    // Whether the object's new entries wait to be indexed until the next
    // Settle: while it has neither groups nor a base, nothing looks its keys
    // up in between, and the index made in one pass misses the cache far less
    // than a look-up for each report.
    static bool Waits(const ObjectEntries& object) { return !object.base && object.groups.empty(); }
    // Indexes the entries that wait, in order: one whose key an earlier entry
    // has replaces that one's answer and leaves the entries.
    void IndexWaiting(ObjectEntries& object);
    // `entry` with the answer of `text` (after the key), from `origin`; it
    // replaces what `entry` came from.
    void Overwrite(CollectedEntry& entry, const char* text, std::uint32_t valueSize,
                   const EntryPlace& origin, bool list);
    // Fetches ahead the slot of the index that will find `key`, unless it is
    // the base's key at `near`.
    static void FetchAhead(const ObjectEntries& object, std::string_view key, std::uint32_t hash,
                           std::uint32_t near);
    // Makes `index` a member of the replacing groups whose keys start its key.
    static void JoinGroups(ObjectEntries& object, std::uint32_t index);
    EntryPlace PlaceOf(const loading::Subject& subject) const;
    std::uint32_t Link(const EntryPlace& place, std::uint32_t next);
    void OpenGroup(ObjectEntries& object, std::string_view key, const EntryPlace& at,
                   bool replaces);
    void AddPart(ObjectEntries& object, std::string_view key, std::string_view answer,
                 const EntryPlace& at);
    // The entry of `text` (its key of `keySize` bytes, then a value's answer),
    // started anew: it replaces what an earlier one under its key, kept or
    // dropped with its group, came from.
    CollectedEntry& Started(ObjectEntries& object, std::string_view text, std::size_t keySize,
                            std::uint32_t hash, bool list, const EntryPlace& origin);
    // Queues the value whose key text keyText_ holds, its slot of the index
    // fetched ahead, entering the oldest queued one when the queue is full.
    void Queue(ObjectEntries& object, std::u16string_view answer, const EntryPlace& at);
    // The index of a large object misses the cache on nearly every key: a
    // value is entered only after the next few have come, its slot fetched
    // meanwhile.
    void EnterOldest();

    const EntryCollector* base_ = nullptr;
    TextBlocks texts_;
    std::deque<ObjectEntries> objects_;
    ObjectEntries* last_ = nullptr;  // the object reported for last
    const char* lastName_ = nullptr;
    static constexpr std::size_t kQueued = 16;
    std::array<PendingValue, kQueued> queue_;
    std::size_t queueFirst_ = 0;
    std::size_t queueCount_ = 0;
    std::vector<PartLink> parts_;
    std::vector<PlaceLink> places_;
    std::string keyText_;     // the key text of the entry being reported, then a value's answer
    std::string answerText_;  // the text of a part being reported
    std::vector<std::string> files_;
    std::vector<CString> openedPaths_;
    std::vector<std::string> errors_;
};

}  // namespace kasys::tool
