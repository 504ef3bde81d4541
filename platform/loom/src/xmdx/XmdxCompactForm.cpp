/*
 * Holds the parts of the version 2 layout that need more than a line: the 4 GiB limit, the test
 * for narrow values, and the bytes that come before the root record.
 */
#include "xmdx/XmdxCompactForm.h"

#include <limits>

#include "xmdx/XmdxImage.h"

namespace loom::access {

std::uint32_t XmdxCompactForm::Checked(std::uint64_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        CXmdxImage::Fail("writer: the document grows beyond 4 GiB", 0);
    return static_cast<std::uint32_t>(value);
}

bool XmdxCompactForm::FitsOneByte(std::u16string_view value) {
    for (const char16_t unit : value) {
        if (unit > 0xFF)
            return false;
    }
    return true;
}

std::vector<std::uint8_t> XmdxCompactForm::Prologue(const std::vector<const std::string*>& names,
                                                    std::uint64_t rootSize,
                                                    std::uint32_t& documentSize) {
    // The table is built first because the header stores the root's offset, which depends on the
    // table's length.
    std::vector<std::uint8_t> table;
    AppendVarint(table, names.size());
    for (const std::string* name : names) {
        AppendVarint(table, name->size());
        table.insert(table.end(), name->begin(), name->end());
    }
    const std::uint32_t root = Checked(CXmdxImage::kHeaderSize + table.size());
    // Counts the root's size field as well: a `rootSize` of 300 adds 2 + 300 bytes to the root's
    // offset. The returned bytes stop at that offset, so they are shorter than `documentSize`.
    documentSize = Checked(root + VarintSize(rootSize) + rootSize);
    std::vector<std::uint8_t> out = {
        'X', 'M', 'D', 'X', CXmdxImage::kVersion2, 0, CXmdxImage::kMinorVersion, 0};
    for (const std::uint32_t field : {root, static_cast<std::uint32_t>(CXmdxImage::kHeaderSize)}) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
    }
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

}  // namespace loom::access
