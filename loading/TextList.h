#pragma once

// A list of texts kept in one run of UTF-16 code units: a text added costs no
// heap block of its own, and the whole list is freed at once.

#include <atl/CSimpleArray.h>
#include <atl/CString.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kasys::loading {

class TextList {
public:
    // Appends `text` at the end.
    void Add(const CString& text);
    int GetCount() const { return static_cast<int>(ends_.size()); }
    // The text at `index`, 0 <= index < GetCount().
    CString GetAt(int index) const;
    // Makes `texts` an exact copy of the list, in order.
    void CopyTo(CSimpleArray<CString>& texts) const;

private:
    std::u16string units_;             // the texts, one after the other
    std::vector<std::uint32_t> ends_;  // where each text ends in units_
};

}  // namespace kasys::loading
