#pragma once

// CSimpleArray<T>: a growable array. Assigning one array to another makes the
// target an exact copy of the source, whatever the target held.

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class CSimpleArray {
public:
    CSimpleArray() = default;

    int GetSize() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    // Appends at the end; always succeeds (an allocation failure throws).
    bool Add(const T& item) {
        items_.push_back(item);
        return true;
    }
    bool Add(T&& item) {
        items_.push_back(std::move(item));
        return true;
    }
    void RemoveAll() { items_.clear(); }

    T& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    T* GetData() { return items_.data(); }
    const T* GetData() const { return items_.data(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const CSimpleArray& a, const CSimpleArray& b) = default;

private:
    std::vector<T> items_;
};
