#pragma once

// CQkMap<K, V>: the hash map of every configuration table. Its enumeration
// order is observable behaviour (reverse look-ups, replacement order, written
// files), so hashing, growth and chain order are fixed:
//   - hash: h = h * 33 + c over the UTF-16 code units, unsigned 32-bit;
//   - 17 buckets at first; a new key goes to the front of its chain;
//   - when an insertion makes the count exceed floor(buckets * 2.25), the map is
//     rebuilt with the first listed size not below floor(count / 0.75), visiting
//     the old buckets from 0 and each chain from its front, pushing every entry
//     to the front of its new chain;
//   - enumeration visits buckets from 0 and each chain from its front.
// Replacing the value of a present key moves nothing. No single entry is removed,
// so the entries live in numbered storage of the map and are freed all at once.

#include <atl/CString.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/QkNumberedStorage.h"

namespace TvLoomEx::data {

inline std::uint32_t QkHash(std::u16string_view key) {
    std::uint32_t hash = 0;
    for (char16_t unit : key)
        hash = hash * 33u + unit;
    return hash;
}

// The code units of a key: a CString, or a view of a text kept elsewhere.
inline std::u16string_view QkKeyUnits(const CString& key) {
    return key.view();
}
inline std::u16string_view QkKeyUnits(std::u16string_view key) {
    return key;
}

namespace detail {

inline constexpr std::array<std::size_t, 60> kQkMapSizes = {
    17,      23,      29,      37,      41,      53,      67,      83,      103,      131,
    163,     211,     257,     331,     409,     521,     647,     821,     1031,     1291,
    1627,    2053,    2591,    3251,    4099,    5167,    6521,    8209,    10331,    13007,
    16411,   20663,   26017,   32771,   41299,   52021,   65537,   82571,   104033,   131101,
    165161,  208067,  262147,  330287,  416147,  524309,  660563,  832291,  1048583,  1321139,
    1664543, 2097169, 2642257, 3329023, 4194319, 5284493, 6658049, 8388617, 10568993, 13316089};

// Bucket count for a map rebuilt at `entries` entries.
inline std::size_t QkMapSizeFor(std::size_t entries) {
    const std::size_t wanted = entries * 4 / 3;  // floor(entries / 0.75)
    for (std::size_t size : kQkMapSizes) {
        if (size >= wanted)
            return size;
    }
    return wanted;
}

// floor(buckets * 2.25)
inline std::size_t QkMapThreshold(std::size_t buckets) {
    return buckets * 9 / 4;
}

}  // namespace detail

template <class K, class V>
class CQkMap {
public:
    struct Entry {
        const K key;
        V value;
    };

private:
    // Entries are numbered in the order they were added. The chains are
    // threaded through one link an entry, kept side by side: a walk along a
    // chain reads the links only (the hash of each key and the number of the
    // next entry), and an entry itself only where the hashes are equal.
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Link {
        std::uint32_t next;
        std::uint32_t hash;
    };
    // A bucket: its chain's first entry, and a bit for each key of the chain
    // (chosen by the top bits of the hash), so that a key whose bit is not set
    // is known to be absent without a walk: most keys added are new.
    struct Bucket {
        std::uint32_t head = kNone;
        std::uint32_t tags = 0;
    };
    static std::uint32_t Tag(std::uint32_t hash) { return std::uint32_t{1} << (hash >> 27); }

    template <class EntryRef, class Map>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = EntryRef&;
        using pointer = EntryRef*;

        Iterator() = default;
        Iterator(Map* map, std::size_t bucket, std::uint32_t number)
            : map_(map), bucket_(bucket), number_(number) {}

        reference operator*() const { return map_->entries_.At(number_); }
        pointer operator->() const { return &map_->entries_.At(number_); }
        Iterator& operator++() {
            number_ = map_->links_[number_].next;
            if (number_ == kNone)
                Advance(bucket_ + 1);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.number_ == b.number_;
        }

        // Moves to the first entry of the first non-empty chain at or after `bucket`.
        void Advance(std::size_t bucket) {
            for (bucket_ = bucket; bucket_ < map_->ChainCount(); ++bucket_) {
                if ((number_ = map_->ChainAt(bucket_)) != kNone)
                    return;
            }
            number_ = kNone;
        }

    private:
        Map* map_ = nullptr;
        std::size_t bucket_ = 0;
        std::uint32_t number_ = kNone;
    };

public:
    using iterator = Iterator<Entry, CQkMap>;
    using const_iterator = Iterator<const Entry, const CQkMap>;

    // The buckets are made with the second entry: an empty map holds no block,
    // and a map of one entry only that entry.
    CQkMap() = default;
    CQkMap(const CQkMap&) = delete;
    CQkMap& operator=(const CQkMap&) = delete;
    ~CQkMap() = default;

    std::size_t GetCount() const { return links_.size(); }
    bool IsEmpty() const { return links_.empty(); }
    std::size_t GetBucketCount() const {
        return buckets_.empty() ? detail::kQkMapSizes[0] : buckets_.size();
    }

    // Stores `value` under `key`: a new key is added, a present key keeps its
    // place and gets the new value. Returns the stored value. A key passed as
    // an rvalue is moved into a new entry.
    V& SetAt(const K& key, V value) { return Store(key, std::move(value)); }
    V& SetAt(K&& key, V value) { return Store(std::move(key), std::move(value)); }

    // The value stored under `key`, or null.
    V* Find(const K& key) {
        Entry* entry = FindEntry(key);
        return entry ? &entry->value : nullptr;
    }
    const V* Find(const K& key) const {
        const Entry* entry = FindEntry(key);
        return entry ? &entry->value : nullptr;
    }
    bool Contains(const K& key) const { return FindEntry(key) != nullptr; }

    // Copies the value stored under `key` into `value`; false (and `value`
    // untouched) when the key is absent.
    bool Lookup(const K& key, V& value) const {
        const Entry* entry = FindEntry(key);
        if (!entry)
            return false;
        value = entry->value;
        return true;
    }

    // Makes room for `entries` more entries; the buckets, and so the order,
    // are as they would be without.
    void Reserve(std::size_t entries) {
        const std::size_t wanted = links_.size() + entries;
        if (wanted > links_.capacity())
            links_.reserve(std::max(wanted, links_.capacity() * 2));
    }

    // Drops every entry (values that are owned pointers must be deleted first)
    // and returns to the initial bucket count.
    void RemoveAll() {
        entries_.Clear();
        std::vector<Link>().swap(links_);
        std::vector<Bucket>().swap(buckets_);
    }

    iterator begin() {
        iterator it(this, 0, kNone);
        it.Advance(0);
        return it;
    }
    iterator end() { return iterator(this, ChainCount(), kNone); }
    const_iterator begin() const {
        const_iterator it(this, 0, kNone);
        it.Advance(0);
        return it;
    }
    const_iterator end() const { return const_iterator(this, ChainCount(), kNone); }

private:
    template <class Key>
    V& Store(Key&& key, V value) {
        const std::uint32_t hash = QkHash(QkKeyUnits(key));
        if (Entry* entry = FindEntry(key, hash)) {
            entry->value = std::move(value);
            return entry->value;
        }
        if (links_.size() == 1)
            SpreadLone();
        if (links_.size() == links_.capacity())  // so that the link is added without a throw
            links_.reserve(std::max<std::size_t>(4, links_.size() * 2));
        const auto number = static_cast<std::uint32_t>(links_.size());
        Entry* const added = entries_.Make(std::forward<Key>(key), std::move(value));
        if (buckets_.empty()) {
            links_.push_back(Link{kNone, hash});
            return added->value;
        }
        Bucket& bucket = buckets_[BucketOf(hash, buckets_.size())];
        links_.push_back(Link{bucket.head, hash});
        bucket.head = number;
        bucket.tags |= Tag(hash);
        if (links_.size() > detail::QkMapThreshold(buckets_.size()))
            Rebuild(detail::QkMapSizeFor(links_.size()));
        return added->value;
    }

    Entry* FindEntry(const K& key) const { return FindEntry(key, QkHash(QkKeyUnits(key))); }
    Entry* FindEntry(const K& key, std::uint32_t hash) const {
        for (std::uint32_t number = ChainFor(hash); number != kNone;) {
            const Link& link = links_[number];
            if (link.hash == hash && entries_.At(number).key == key)
                return &entries_.At(number);
            number = link.next;
        }
        return nullptr;
    }

    // The first entry of the chain where a key of `hash` would be, or none
    // where the chain's tags tell that no key of the chain has its bit.
    std::uint32_t ChainFor(std::uint32_t hash) const {
        if (buckets_.empty())
            return ChainAt(0);
        const Bucket& bucket = buckets_[BucketOf(hash, buckets_.size())];
        return bucket.tags & Tag(hash) ? bucket.head : kNone;
    }

    // Bucket counts and hashes both fit 32 bits, and so does the division.
    static std::uint32_t BucketOf(std::uint32_t hash, std::size_t buckets) {
        return hash % static_cast<std::uint32_t>(buckets);
    }

    void Rebuild(std::size_t size) {
        std::vector<Bucket> rebuilt(size);
        for (const Bucket& bucket : buckets_) {
            for (std::uint32_t number = bucket.head; number != kNone;) {
                Link& link = links_[number];
                const std::uint32_t next = link.next;
                Bucket& target = rebuilt[BucketOf(link.hash, size)];
                link.next = target.head;
                target.head = number;
                target.tags |= Tag(link.hash);
                number = next;
            }
        }
        buckets_ = std::move(rebuilt);
    }

    // The chains: the buckets, or, while the map holds no more than one
    // entry, that entry alone (which lies in a bucket of its own, whatever
    // bucket it is, so the order is the same).
    std::size_t ChainCount() const { return buckets_.empty() ? 1 : buckets_.size(); }
    std::uint32_t ChainAt(std::size_t index) const {
        if (!buckets_.empty())
            return buckets_[index].head;
        return links_.empty() ? kNone : 0;
    }

    // Makes the buckets and puts the lone entry in its own.
    void SpreadLone() {
        buckets_.assign(detail::kQkMapSizes[0], Bucket{});
        const std::uint32_t hash = links_[0].hash;
        buckets_[BucketOf(hash, buckets_.size())] = Bucket{0, Tag(hash)};
    }

    std::vector<Bucket> buckets_;
    std::vector<Link> links_;           // one an entry, by number
    QkNumberedStorage<Entry> entries_;  // by number
};

}  // namespace TvLoomEx::data
