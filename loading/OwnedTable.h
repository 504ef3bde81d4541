#pragma once

// A CQkMap from a text key to an owned, heap-allocated value: the shape of the
// two-level tables of the configuration loaders. Whether a repeated key merges
// into the earlier value or replaces it is the caller's choice, made visible by
// calling FindOrAdd or Replace.

#include <atl/CString.h>

#include <memory>
#include <utility>

#include "common/CQkMap.h"

namespace kasys::loading {

template <class V>
class OwnedTable {
public:
    using Map = TvLoomEx::data::CQkMap<CString, V*>;

    OwnedTable() = default;
    OwnedTable(const OwnedTable&) = delete;
    OwnedTable& operator=(const OwnedTable&) = delete;
    // Deletes every value, then empties the table.
    ~OwnedTable() {
        for (auto& entry : map_)
            delete entry.value;
        map_.RemoveAll();
    }

    // The value under `key`; a new, empty one is stored first when there is none.
    V& FindOrAdd(CString key) {
        if (V** present = map_.Find(key))
            return **present;
        auto value = std::make_unique<V>();
        V* stored = map_.SetAt(std::move(key), value.get());
        value.release();
        return *stored;
    }

    // Stores a new, empty value under `key`; an earlier value under that key is
    // discarded. The key keeps its place in the enumeration.
    V& Replace(CString key) { return Put(std::move(key), std::make_unique<V>()); }

    // Stores `value` under `key`, discarding an earlier value under that key.
    V& Put(CString key, std::unique_ptr<V> value) {
        V* earlier = nullptr;
        if (V** present = map_.Find(key))
            earlier = *present;
        V* stored = map_.SetAt(std::move(key), value.release());
        delete earlier;
        return *stored;
    }

    // The value under `key`, or null.
    const V* Find(const CString& key) const {
        V* const* present = map_.Find(key);
        return present ? *present : nullptr;
    }
    V* Find(const CString& key) {
        V** present = map_.Find(key);
        return present ? *present : nullptr;
    }

    std::size_t GetCount() const { return map_.GetCount(); }
    // Enumeration in the map's order.
    const Map& map() const { return map_; }

private:
    Map map_;
};

}  // namespace kasys::loading
