#pragma once

// CQkList<T>: an indexable growable array (count, element by position, append).

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace TvLoomEx::data {

template <class T>
class CQkList {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    // The element at `index`, 0 <= index < GetCount().
    T& GetAt(int index) { return items_[static_cast<std::size_t>(index)]; }
    const T& GetAt(int index) const { return items_[static_cast<std::size_t>(index)]; }
    T& operator[](int index) { return GetAt(index); }
    const T& operator[](int index) const { return GetAt(index); }

    void Add(const T& item) { items_.push_back(item); }
    void Add(T&& item) { items_.push_back(std::move(item)); }
    void RemoveAll() { items_.clear(); }
    // Makes room for `more` elements; a list that is reserved again and again
    // still grows geometrically.
    void Reserve(std::size_t more) {
        const std::size_t wanted = items_.size() + more;
        if (wanted > items_.capacity())
            items_.reserve(std::max(wanted, 2 * items_.capacity()));
    }

    // The lower-case names let range-based for loops run over the list.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

}  // namespace TvLoomEx::data
