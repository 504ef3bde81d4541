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

// An element record of an XMDX document, checked and read in place: a small
// value that owns nothing. It is valid only while a reader of the same
// document lives (the readers keep the document's bytes alive). Making a view
// checks the record, its attributes and its child table against the
// element's extent, exactly as making a reader does, and throws
// loom::Exception on a damaged record; every later read stays inside the
// document.
class LOOM_API CXmdxElementView {
public:
    // One attribute as stored: its GBK name and its UTF-16LE value bytes
    // (`units` code units, not necessarily aligned).
    struct RawAttr {
        std::string_view name;
        const std::uint8_t* value;
        std::uint32_t units;
    };

    // The empty element: no name, no attributes, no children.
    CXmdxElementView() = default;
    // The record at `offset`, which must start at or after `minStart` and
    // end at or before `limit`.
    CXmdxElementView(const CXmdxImage& image, std::uint64_t offset, std::uint64_t minStart,
                     std::uint64_t limit);

    std::string_view Name() const {
        if (!bytes_)
            return {};
        return {reinterpret_cast<const char*>(bytes_ + offset_ + kRecordHeaderSize), nameLength_};
    }
    // The record's offset in the document.
    std::uint64_t Offset() const { return offset_; }
    std::uint32_t AttrCount() const { return attrCount_; }
    std::uint32_t ChildCount() const { return childCount_; }

    // Calls `visit(RawAttr)` for every attribute, in document order.
    template <class Visit>
    void ForEachRawAttr(Visit&& visit) const {
        std::uint64_t at = attributes_;
        for (std::uint32_t i = 0; i < attrCount_; ++i) {
            const std::uint32_t nameLength = U32(at);
            const std::uint32_t units = U32(at + 4);
            const std::uint64_t nameAt = at + kAttrHeaderSize;
            visit(RawAttr{{reinterpret_cast<const char*>(bytes_ + nameAt), nameLength},
                          bytes_ + nameAt + nameLength,
                          units});
            at = nameAt + nameLength + std::uint64_t{2} * units;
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

    // `value` becomes the text of `units` UTF-16LE code units at `bytes`.
    static void Decode(const std::uint8_t* bytes, std::uint32_t units, CString& value);
    // Copies `units` UTF-16LE code units at `bytes` to `text`.
    static void CopyUnits(const std::uint8_t* bytes, std::uint32_t units, char16_t* text) {
        if (units == 0)  // an empty value may come with null pointers
            return;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(text, bytes, std::size_t{2} * units);
        } else {
            for (std::uint32_t i = 0; i < units; ++i)
                text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        }
    }

private:
    static constexpr std::uint64_t kRecordHeaderSize = 16;
    static constexpr std::uint64_t kAttrHeaderSize = 8;

    CXmdxElementView(const std::uint8_t* bytes, std::uint64_t documentSize, std::uint64_t offset,
                     std::uint64_t minStart, std::uint64_t limit);

    std::uint32_t U32(std::uint64_t at) const {
        const std::uint8_t* p = bytes_ + at;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    void Require(std::uint64_t at, std::uint64_t size, const char* what) const {
        if (at > end_ || end_ - at < size)
            FailPastEnd(at, size, what);
    }
    [[noreturn]] void FailPastEnd(std::uint64_t at, std::uint64_t size, const char* what) const;
    void CheckAttributes();
    void CheckChildTable() const;
    std::uint64_t ChildOffset(std::uint32_t index) const {
        return U32(childTable_ + std::uint64_t{4} * index);
    }
    std::string_view ChildName(std::uint64_t childOffset) const;

    const std::uint8_t* bytes_ = nullptr;
    std::uint64_t documentSize_ = 0;
    std::uint64_t offset_ = 0;
    std::uint64_t end_ = 0;
    std::uint32_t nameLength_ = 0;
    std::uint32_t attrCount_ = 0;
    std::uint32_t childCount_ = 0;
    std::uint64_t childTable_ = 0;
    std::uint64_t attributes_ = 0;
    std::uint64_t contentEnd_ = 0;
};

}  // namespace loom::access
