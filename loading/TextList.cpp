/*
 * Copies the list into a local array first, then moves it over `texts`, replacing the earlier
 * contents.
 */
#include "loading/TextList.h"

#include <utility>

namespace kasys::loading {

void TextList::CopyTo(CSimpleArray<CString>& texts) const {
    CSimpleArray<CString> copy;
    for (const std::u16string_view text : texts_)
        copy.Add(CString(text));
    texts = std::move(copy);
}

}  // namespace kasys::loading
