/*
 * Collects a document in memory and lays it out at the end. BeginElement, AddAttribute and
 * EndElement fill a flat list of elements in document order and one shared buffer of encoded
 * attributes, with a stack of open elements linking each child to its parent. Sizes are summed
 * from the leaves upward as elements end, so Finish can write each record's size before its
 * content in a single pass.
 */
#include "xmdx/XmdxCompactEncoder.h"

#include <limits>

#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::uint64_t VarintSize(std::uint64_t value) {
    std::uint64_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// Seven bits go in each byte, lowest first, and the high bit says that more follow. 300 (0x12C)
// gives 0xAC, then 300 >> 7 = 2 gives 0x02.
void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
    out.push_back(static_cast<std::uint8_t>(value));
}

[[noreturn]] void TooLarge() {
    CXmdxImage::Fail("writer: the document grows beyond 4 GiB", 0);
}

std::uint32_t Checked(std::uint64_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max())
        TooLarge();
    return static_cast<std::uint32_t>(value);
}

bool FitsOneByte(std::u16string_view value) {
    for (const char16_t unit : value) {
        if (unit > 0xFF)
            return false;
    }
    return true;
}

}  // namespace

void CXmdxCompactEncoder::BeginElement(std::string_view name) {
    const std::uint32_t parent = open_.empty() ? kNone : open_.back();
    if (parent != kNone)
        ++elements_[parent].childCount;
    const auto number = static_cast<std::uint32_t>(elements_.size());
    // The attribute range starts empty at the end of attrs_. An element's attributes must all be
    // added before its first child begins, or its range would take in the child's bytes.
    elements_.push_back({NameNumber(name), parent, 0, 0, attrs_.size(), attrs_.size(), 0});
    open_.push_back(number);
}

void CXmdxCompactEncoder::AddAttribute(std::string_view name, std::u16string_view value) {
    Element& element = elements_[open_.back()];
    AppendVarint(attrs_, NameNumber(name));
    AddValue(value);
    ++element.attrCount;
    element.attrEnd = attrs_.size();
}

void CXmdxCompactEncoder::AddValue(std::u16string_view value) {
    const bool narrow = FitsOneByte(value);
    // The lowest bit is the width flag and the rest the number of units: two narrow units give 4,
    // two wide ones 5.
    AppendVarint(attrs_, Checked(std::uint64_t{value.size()} << 1 | (narrow ? 0 : 1)));
    for (const char16_t unit : value) {
        attrs_.push_back(static_cast<std::uint8_t>(unit));
        if (!narrow)
            attrs_.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

void CXmdxCompactEncoder::EndElement() {
    Element& element = elements_[open_.back()];
    open_.pop_back();
    // The children have ended by now and already added their records to `size`; this adds the
    // element's own fields. An element numbered 0 without attributes or children has size 3, and
    // its parent gains 1 + 3 = 4 bytes.
    element.size += VarintSize(element.name) + VarintSize(element.attrCount) +
                    VarintSize(element.childCount) + (element.attrEnd - element.attrBegin);
    Checked(element.size);
    if (element.parent != kNone)
        elements_[element.parent].size += VarintSize(element.size) + element.size;
}

std::uint32_t CXmdxCompactEncoder::NameNumber(std::string_view name) {
    const auto found = numbers_.find(name);
    if (found != numbers_.end())
        return found->second;
    const auto number = static_cast<std::uint32_t>(names_.size());
    // A key of an unordered_map keeps its address when the map grows, so the pointer stays good.
    names_.push_back(&numbers_.emplace(std::string(name), number).first->first);
    return number;
}

std::vector<std::uint8_t> CXmdxCompactEncoder::Finish() const {
    std::vector<std::uint8_t> out = {
        'X', 'M', 'D', 'X', CXmdxImage::kVersion2, 0, CXmdxImage::kMinorVersion, 0};
    std::vector<std::uint8_t> table;
    AppendVarint(table, names_.size());
    for (const std::string* name : names_) {
        AppendVarint(table, name->size());
        table.insert(table.end(), name->begin(), name->end());
    }
    // The table lies between header and root record, so its length gives the root's offset. A root
    // element must exist, as elements_[0] is read next.
    const std::uint32_t root = Checked(CXmdxImage::kHeaderSize + table.size());
    const std::uint64_t end = Checked(root + VarintSize(elements_[0].size) + elements_[0].size);
    for (const std::uint32_t field : {root, static_cast<std::uint32_t>(CXmdxImage::kHeaderSize)}) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
    }
    out.reserve(end);
    out.insert(out.end(), table.begin(), table.end());
    // Document order puts each child's record inside its parent's, after the parent's attributes,
    // just as the sizes were summed.
    for (const Element& element : elements_) {
        AppendVarint(out, element.size);
        AppendVarint(out, element.name);
        AppendVarint(out, element.attrCount);
        AppendVarint(out, element.childCount);
        out.insert(out.end(), attrs_.begin() + static_cast<std::ptrdiff_t>(element.attrBegin),
                   attrs_.begin() + static_cast<std::ptrdiff_t>(element.attrEnd));
    }
    return out;
}

}  // namespace loom::access
