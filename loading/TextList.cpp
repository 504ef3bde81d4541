#include "loading/TextList.h"

#include <string_view>
#include <utility>

namespace kasys::loading {

void TextList::Add(const CString& text) {
    units_ += text.view();
    ends_.push_back(static_cast<std::uint32_t>(units_.size()));
}

CString TextList::GetAt(int index) const {
    const auto position = static_cast<std::size_t>(index);
    const std::size_t start = position == 0 ? 0 : ends_[position - 1];
    return CString(std::u16string_view(units_).substr(start, ends_[position] - start));
}

void TextList::CopyTo(CSimpleArray<CString>& texts) const {
    CSimpleArray<CString> copy;
    for (int index = 0; index < GetCount(); ++index)
        copy.Add(GetAt(index));
    texts = std::move(copy);
}

}  // namespace kasys::loading
