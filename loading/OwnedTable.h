#pragma once

// A CQkMap from a text key to a value that the table owns: the shape of the
// two-level tables of the configuration loaders. The values are made in the
// table's block storage and the keys are views of texts that outlive the table
// (those of the loaded object's TextArena), so a table of many small values
// costs few heap blocks. Whether a repeated key merges into the earlier value
// or replaces it is the caller's choice, made visible by calling FindOrAdd or
// Replace.

#include <string_view>
#include <utility>

#include "common/CQkMap.h"
#include "common/QkBlockStorage.h"

namespace kasys::loading {

template <class V>
class OwnedTable {
public:
    using Key = std::u16string_view;
    using Map = TvLoomEx::data::CQkMap<Key, V*>;

    OwnedTable() = default;
    OwnedTable(const OwnedTable&) = delete;
    OwnedTable& operator=(const OwnedTable&) = delete;
    ~OwnedTable() = default;

    // The value under `key`; a new, empty one is stored first when there is none.
    V& FindOrAdd(Key key) {
        if (V** present = map_.Find(key))
            return **present;
        return *map_.SetAt(key, values_.Make());
    }

    // Stores a new value made from `args` under `key`; an earlier value under
    // that key is no longer found (it stays in storage, unused, until the
    // table goes). The key keeps its place in the enumeration.
    template <class... Args>
    V& Replace(Key key, Args&&... args) {
        return *map_.SetAt(key, values_.Make(std::forward<Args>(args)...));
    }

    // The value under `key`, or null.
    const V* Find(Key key) const {
        V* const* present = map_.Find(key);
        return present ? *present : nullptr;
    }
    V* Find(Key key) {
        V** present = map_.Find(key);
        return present ? *present : nullptr;
    }

    std::size_t GetCount() const { return map_.GetCount(); }
    // Enumeration in the map's order.
    const Map& map() const { return map_; }

private:
    TvLoomEx::data::QkBlockStorage<V> values_;
    Map map_;
};

}  // namespace kasys::loading
