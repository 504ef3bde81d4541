#pragma once

#include <atl/CString.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "loom/Export.h"

namespace loom::access {

class CXmdxImage;

// An element record of an XMDX document (version 1 or 2), checked and read in
// place: a small value that owns nothing. It is valid only while a reader of
// the same document lives, or a share of its bytes
// (IXmdxElementReader::ShareDocument). Making a view checks the record, its
// attributes and its children's extents against the element's extent, exactly
// as making a reader does, and throws loom::Exception on a damaged record;
// every later read stays inside the document. A view remembers the last child
// it made, so that making the children one after the other takes constant
// time a child; one view is not for use by several threads at once.
class LOOM_API CXmdxElementView {
public:
    // The number of a name that is not in a name table (version 1 has none).
    static constexpr std::uint32_t kUnnumbered = 0xFFFFFFFFu;

    // One attribute as stored: its GBK name and its value, `units` code units
    // at `value` (not necessarily aligned): UTF-16LE when `wide`, otherwise
    // one byte a code unit (U+0000 to U+00FF). In version 2, `nameNumber` is
    // the number of its name in the name table (attributes of one number have
    // one name); kUnnumbered in version 1.
    struct RawAttr {
        std::string_view name;
        const std::uint8_t* value;
        std::uint32_t units;
        bool wide;
        std::uint32_t nameNumber = kUnnumbered;
    };

    // The empty element: no name, no attributes, no children.
    CXmdxElementView() = default;
    // The record at `offset`, which must start at or after `minStart` and
    // end at or before `limit`.
    CXmdxElementView(const CXmdxImage& image, std::uint64_t offset, std::uint64_t minStart,
                     std::uint64_t limit);

    std::string_view Name() const { return name_; }
    // The record's offset in the document.
    std::uint64_t Offset() const { return offset_; }
    std::uint32_t AttrCount() const { return attrCount_; }
    std::uint32_t ChildCount() const { return childCount_; }

    // Calls `visit(RawAttr)` for every attribute, in document order.
    template <class Visit>
    void ForEachRawAttr(Visit&& visit) const {
        std::uint64_t at = attributes_;
        for (std::uint32_t i = 0; i < attrCount_; ++i) {
            RawAttr attr;
            at = ReadAttr(at, attr);
            visit(attr);
        }
    }
    // The value of the first attribute named `name`; false when there is none.
    bool FindAttr(std::string_view name, RawAttr& found) const;

    // The view of child `index`, 0 <= index < ChildCount(); throws
    // loom::Exception when its record is damaged.
    CXmdxElementView Child(std::uint32_t index) const;
    // The view of another record of the same document, at the offset a view
    // of it gave (Offset()), checked as when a view of it is first made, here
    // within the whole document; throws loom::Exception when there is no
    // sound record at `offset`.
    CXmdxElementView Reopen(std::uint64_t offset) const;
    // The index of the first child named `name`, or ChildCount() when there is none.
    std::uint32_t FindChild(std::string_view name) const;
    // Calls `visit(RawAttr)` for the attributes of another record of the same
    // document, at the offset a view of it gave, in document order while it
    // returns true. The record is checked as Reopen(offset) checks it, but
    // for its children, which are not looked at: its header and all its
    // attributes. Throws loom::Exception when there is no sound record at
    // `offset`.
    template <class Visit>
    void ForEachRawAttrOf(std::uint64_t offset, Visit&& visit) const {
        const CXmdxElementView record(*this, offset, kAttributesOnly);
        std::uint64_t at = record.attributes_;
        for (std::uint32_t i = 0; i < record.attrCount_; ++i) {
            RawAttr attr;
            at = record.ReadAttr(at, attr);
            if (!visit(attr))
                return;
        }
    }

    // `value` becomes the attribute's text.
    static void Decode(const RawAttr& attr, CString& value);
    // Copies the attribute's code units to `text`, which has room for them.
    static void CopyUnits(const RawAttr& attr, char16_t* text) {
        if (attr.units == 0)  // an empty value may come with null pointers
            return;
        if (!attr.wide) {
            for (std::uint32_t i = 0; i < attr.units; ++i)
                text[i] = attr.value[i];
        } else if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(text, attr.value, std::size_t{2} * attr.units);
        } else {
            for (std::uint32_t i = 0; i < attr.units; ++i)
                text[i] = static_cast<char16_t>(attr.value[2 * i] | attr.value[2 * i + 1] << 8);
        }
    }

private:
    static constexpr std::uint64_t kRecordHeaderSize = 16;  // version 1
    static constexpr std::uint64_t kAttrHeaderSize = 8;     // version 1

    // What making a view reads: the whole record, or its header and attributes.
    enum Extent { kWholeRecord, kAttributesOnly };

    CXmdxElementView(const CXmdxElementView& document, std::uint64_t offset, std::uint64_t minStart,
                     std::uint64_t limit);
    // A record of the document read within the whole document, to `extent`.
    CXmdxElementView(const CXmdxElementView& document, std::uint64_t offset, Extent extent);
    CXmdxElementView(const CXmdxElementView& document, std::uint64_t offset, std::uint64_t minStart,
                     std::uint64_t limit, Extent extent);
    void ReadVersion1(std::uint64_t minStart, std::uint64_t limit, Extent extent);
    void ReadVersion2(std::uint64_t minStart, std::uint64_t limit, Extent extent);

    std::uint32_t U32(std::uint64_t at) const {
        const std::uint8_t* p = bytes_ + at;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    // A variable-length integer of a record already checked.
    std::uint32_t Varint(std::uint64_t& at) const {
        std::uint32_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = bytes_[at++];
            value |= static_cast<std::uint32_t>(byte & 0x7Fu) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
    }
    // Reads the checked attribute at `at`; the offset after it.
    std::uint64_t ReadAttr(std::uint64_t at, RawAttr& attr) const {
        if (version_ == 1) {
            const std::uint32_t nameLength = U32(at);
            const std::uint64_t nameAt = at + kAttrHeaderSize;
            attr = {{reinterpret_cast<const char*>(bytes_ + nameAt), nameLength},
                    bytes_ + nameAt + nameLength,
                    U32(at + 4),
                    true};
            return nameAt + nameLength + std::uint64_t{2} * attr.units;
        }
        const std::uint32_t name = Varint(at);
        const std::uint32_t form = Varint(at);
        // Field by field: a whole temporary copied in would be read back in
        // wider pieces than it was just written in, which stalls.
        attr.name = names_[name];
        attr.value = bytes_ + at;
        attr.units = form >> 1;
        attr.wide = (form & 1) != 0;
        attr.nameNumber = name;
        return at + (attr.wide ? std::uint64_t{2} : std::uint64_t{1}) * attr.units;
    }
    void Require(std::uint64_t at, std::uint64_t size, const char* what) const {
        if (at > end_ || end_ - at < size)
            FailPastEnd(at, size, what);
    }
    [[noreturn]] void FailPastEnd(std::uint64_t at, std::uint64_t size, const char* what) const;
    void CheckEnd(std::uint64_t start, std::uint64_t end, std::uint64_t limit) const;
    void CheckCounts(std::uint64_t at) const;
    std::string_view CheckedName(std::uint32_t index, std::uint64_t at) const {
        if (index >= nameCount_)
            FailName(index, at);
        return names_[index];
    }
    [[noreturn]] void FailName(std::uint32_t index, std::uint64_t at) const;
    void CheckAttributes();
    void CheckAttributesVersion2();
    void CheckChildTable() const;
    void CheckChildrenVersion2() const;
    std::uint64_t ChildOffset(std::uint32_t index) const;
    std::uint64_t ChildMinStart(std::uint32_t index) const;
    std::string_view ChildName(std::uint64_t childOffset) const;

    const std::uint8_t* bytes_ = nullptr;
    std::uint64_t documentSize_ = 0;
    std::uint64_t documentStart_ = 0;          // where records may start
    const std::string_view* names_ = nullptr;  // the name table (version 2)
    std::uint32_t nameCount_ = 0;
    std::uint16_t version_ = 1;
    std::uint64_t offset_ = 0;
    std::uint64_t end_ = 0;
    std::string_view name_;
    std::uint32_t attrCount_ = 0;
    std::uint32_t childCount_ = 0;
    std::uint64_t childTable_ = 0;  // version 1
    std::uint64_t attributes_ = 0;
    std::uint64_t contentEnd_ = 0;
    // The child made last (version 2): its index and offset.
    mutable std::uint32_t lastChild_ = 0;
    mutable std::uint64_t lastChildOffset_ = 0;
};

}  // namespace loom::access
