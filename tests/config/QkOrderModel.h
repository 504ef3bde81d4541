#pragma once

// The enumeration order of a small CQkMap, worked out from its rules alone
// (hash h = h * 33 + c over UTF-16 code units, 17 buckets, new keys at the
// front of their chain), so that tests do not take the order from the map
// under test.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kasys::test {

inline std::size_t QkBucketOf17(const std::u16string& key) {
    std::uint32_t hash = 0;
    for (char16_t unit : key)
        hash = hash * 33u + unit;
    return hash % 17u;
}

// The keys of a map filled in `insertion` order, in its enumeration order. A
// repeated key keeps the place of its first insertion. Valid below 39
// distinct keys, where the map keeps its 17 buckets.
inline std::vector<std::u16string> QkEnumerationOrder(
    const std::vector<std::u16string>& insertion) {
    std::vector<std::u16string> distinct;
    for (const std::u16string& key : insertion) {
        if (std::find(distinct.begin(), distinct.end(), key) == distinct.end())
            distinct.push_back(key);
    }
    std::vector<std::u16string> order(distinct.rbegin(), distinct.rend());  // latest first
    std::stable_sort(order.begin(), order.end(),
                     [](const std::u16string& a, const std::u16string& b) {
                         return QkBucketOf17(a) < QkBucketOf17(b);
                     });
    return order;
}

}  // namespace kasys::test
