#pragma once

// A list of texts that live elsewhere (in the TextArena of the object that
// holds the list): a text added costs no heap block of its own.

#include <atl/CSimpleArray.h>
#include <atl/CString.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace kasys::loading {

class TextList {
public:
    // Makes room for `texts` more texts; a list that grows group by group
    // still grows geometrically.
    void Reserve(std::size_t texts) {
        const std::size_t wanted = texts_.size() + texts;
        if (wanted > texts_.capacity())
            texts_.reserve(std::max(wanted, 2 * texts_.capacity()));
    }
    // Appends `text`, which must outlive the list, at the end.
    void Add(std::u16string_view text) { texts_.push_back(text); }
    int GetCount() const { return static_cast<int>(texts_.size()); }
    // The text at `index`, 0 <= index < GetCount().
    CString GetAt(int index) const { return CString(texts_[static_cast<std::size_t>(index)]); }
    // Makes `texts` an exact copy of the list, in order.
    void CopyTo(CSimpleArray<CString>& texts) const;

private:
    std::vector<std::u16string_view> texts_;
};

}  // namespace kasys::loading
