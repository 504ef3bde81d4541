/*
 * Rewrites a version 1 document as version 2 in three passes. Gather walks the elements in
 * document order, numbers their names, and stores their attributes already encoded in one shared
 * byte vector. Measure then works out each record's size from the last element back to the first,
 * because a record starts with its own size and that depends on everything below it. Write emits
 * the header, the name table and the records in one forward run. The passes must run in this
 * order, since each relies on what the one before left in the members.
 */
#include "xmdx/XmdxCompactEncoder.h"

#include <algorithm>
#include <limits>

#include "loom/access/XmdxMemoryReadStream.h"
#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

// Marks the root, which has no parent to add its size to.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Must agree with AppendVarint byte for byte, because Measure predicts with it what Write will
// append.
std::uint64_t VarintSize(std::uint64_t value) {
    std::uint64_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// Seven bits a byte, lowest first, with the high bit set on each byte but the last: 300 becomes AC
// 02.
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

// Looks at the high byte of each UTF-16LE unit, so U+00E9 fits and U+4E2D does not. An empty value
// fits.
bool FitsOneByte(const CXmdxElementView::RawAttr& attr) {
    for (std::uint32_t i = 0; i < attr.units; ++i) {
        if (attr.value[2 * i + 1] != 0)
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> CXmdxCompactEncoder::Encode(const std::vector<std::uint8_t>& written) {
    CXmdxMemoryReadStream stream(written.data(), written.size());
    // The names kept by the encoder are views into the document's bytes, so the image and its
    // stream must live until Write has returned.
    const CXmdxImage image(stream);
    CXmdxCompactEncoder encoder;
    encoder.Gather(
        CXmdxElementView(image, image.RootOffset(), CXmdxImage::kHeaderSize, image.Size()));
    encoder.Measure();
    return encoder.Write();
}

void CXmdxCompactEncoder::Gather(const CXmdxElementView& root) {
    struct Level {
        CXmdxElementView element;
        std::uint32_t number;
        std::uint32_t next;
    };
    Add(root, kNone);
    std::vector<Level> open{{root, 0, 0}};
    while (!open.empty()) {
        Level& top = open.back();
        if (top.next == top.element.ChildCount()) {
            open.pop_back();
            continue;
        }
        const CXmdxElementView child = top.element.Child(top.next++);
        const auto number = static_cast<std::uint32_t>(elements_.size());
        // The parent's number is read before the push below, which may move the stack and leave
        // `top` dangling.
        Add(child, open.back().number);
        if (child.ChildCount() > 0)
            open.push_back({child, number, 0});
    }
}

void CXmdxCompactEncoder::Add(const CXmdxElementView& element, std::uint32_t parent) {
    const std::uint32_t name = NameNumber(element.Name());
    element.ForEachRawAttr([this](const CXmdxElementView::RawAttr& attr) {
        AppendVarint(attrs_, NameNumber(attr.name));
        AddValue(attr);
    });
    // The attributes are already appended here, so the size of attrs_ is where this element's
    // share ends. The size starts at 0 and is filled in by Measure.
    elements_.push_back(
        {name, parent, element.AttrCount(), element.ChildCount(), attrs_.size(), 0});
}

void CXmdxCompactEncoder::AddValue(const CXmdxElementView::RawAttr& attr) {
    const bool narrow = FitsOneByte(attr);
    // Three units give 6 when narrow and 7 when wide. The shift is done in 64 bits, so a length
    // that no longer fits fails instead of wrapping.
    AppendVarint(attrs_, Checked(std::uint64_t{attr.units} << 1 | (narrow ? 0 : 1)));
    if (!narrow) {
        attrs_.insert(attrs_.end(), attr.value, attr.value + std::size_t{2} * attr.units);
        return;
    }
    for (std::uint32_t i = 0; i < attr.units; ++i)
        attrs_.push_back(attr.value[2 * i]);
}

std::uint32_t CXmdxCompactEncoder::NameNumber(std::string_view name) {
    const auto [found, added] =
        numbers_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (added)
        names_.push_back(name);
    return found->second;
}

void CXmdxCompactEncoder::Measure() {
    // Children come after their parent: going backwards, each element's size
    // is complete when it is reached and is added to its parent's.
    for (std::size_t i = elements_.size(); i-- > 0;) {
        Element& element = elements_[i];
        const std::uint64_t attrBegin = i == 0 ? 0 : elements_[i - 1].attrEnd;
        // `size` already holds the children's records. A leaf without attributes and with small
        // numbers takes 3 bytes; its parent then takes 3 + 1 + 3 = 7, the 1 being the leaf's size
        // field.
        element.size += VarintSize(element.name) + VarintSize(element.attrCount) +
                        VarintSize(element.childCount) + (element.attrEnd - attrBegin);
        Checked(element.size);
        if (element.parent != kNone)
            elements_[element.parent].size += VarintSize(element.size) + element.size;
    }
}

std::vector<std::uint8_t> CXmdxCompactEncoder::Write() const {
    std::vector<std::uint8_t> out = {
        'X', 'M', 'D', 'X', CXmdxImage::kVersion2, 0, CXmdxImage::kMinorVersion, 0};
    std::vector<std::uint8_t> table;
    AppendVarint(table, names_.size());
    for (std::string_view name : names_) {
        AppendVarint(table, name.size());
        table.insert(table.end(), name.begin(), name.end());
    }
    // The table is built first because its length decides where the root starts.
    const std::uint32_t root = Checked(CXmdxImage::kHeaderSize + table.size());
    Checked(root + VarintSize(elements_[0].size) + elements_[0].size);
    for (const std::uint32_t field : {root, static_cast<std::uint32_t>(CXmdxImage::kHeaderSize)}) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
    }
    out.insert(out.end(), table.begin(), table.end());
    std::uint64_t attrBegin = 0;
    // Parents precede their children in elements_, so a flat loop nests the records correctly.
    for (const Element& element : elements_) {
        AppendVarint(out, element.size);
        AppendVarint(out, element.name);
        AppendVarint(out, element.attrCount);
        AppendVarint(out, element.childCount);
        out.insert(out.end(), attrs_.begin() + static_cast<std::ptrdiff_t>(attrBegin),
                   attrs_.begin() + static_cast<std::ptrdiff_t>(element.attrEnd));
        attrBegin = element.attrEnd;
    }
    return out;
}

}  // namespace loom::access
