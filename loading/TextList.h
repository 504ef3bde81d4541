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
        const std::size_t wanted = count_ + texts;  // texts in all, the first in place
        if (wanted > 1 + rest_.capacity())
            rest_.reserve(std::max(wanted - 1, 2 * rest_.capacity()));
    }
    // Appends `text`, which must outlive the list, at the end.
    void Add(std::u16string_view text) {
        if (count_++ == 0)
            first_ = text;
        else
            rest_.push_back(text);
    }
    int GetCount() const { return static_cast<int>(count_); }
    // The text at `index`, 0 <= index < GetCount().
    CString GetAt(int index) const { return CString(At(static_cast<std::size_t>(index))); }
    // Makes `texts` an exact copy of the list, in order.
    void CopyTo(CSimpleArray<CString>& texts) const;

private:
    std::u16string_view At(std::size_t index) const {
        return index == 0 ? first_ : rest_[index - 1];
    }

    // The first text is kept in the list itself: a list of one text (most
    // related libraries have one rule) takes no heap block.
    std::size_t count_ = 0;
    std::u16string_view first_;
    std::vector<std::u16string_view> rest_;
};

}  // namespace kasys::loading
