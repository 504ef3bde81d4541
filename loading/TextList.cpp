/*
 * Copies the viewed texts into strings that own their characters.
 */
#include "loading/TextList.h"

#include <utility>

namespace kasys::loading {

void TextList::CopyTo(CSimpleArray<CString>& texts) const {
    // Filled apart, so `texts` keeps its contents if an allocation throws.
    CSimpleArray<CString> copy;
    for (std::size_t index = 0; index < count_; ++index)
        copy.Add(CString(At(index)));
    texts = std::move(copy);
}

}  // namespace kasys::loading
