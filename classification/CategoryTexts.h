#pragma once

#include <loom/access/XmdxElementView.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kasys::classification {

// The texts of the category table's entries, kept in a few large blocks:
// a stored text keeps its place until the storage is destroyed, which
// releases the blocks, not the texts one by one.
class CategoryTexts {
public:
    CategoryTexts() = default;
    CategoryTexts(const CategoryTexts&) = delete;
    CategoryTexts& operator=(const CategoryTexts&) = delete;

    // A copy of `text`, kept by the storage.
    std::u16string_view Store(std::u16string_view text);
    // A copy of a stored attribute's value.
    std::u16string_view Store(const loom::access::CXmdxElementView::RawAttr& value);

private:
    // Room for `units` code units, valid until the storage is destroyed.
    char16_t* Reserve(std::size_t units);

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t free_ = 0;  // units left at the end of the last block
};

}  // namespace kasys::classification
