#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "loom/Export.h"

namespace loom::access {

class CXmdxCompactEncoder;

// Writes an XMDX document (docs/xmdx-format.md) element by element in document
// order, without recursion:
//     writer.BeginElement(name, 2); writer.AddAttribute(...);
//       writer.BeginElement(child, 0); writer.EndElement();
//       ...
//     writer.EndElement();
//     bytes = writer.Finish();
// Names are 8-bit text (code page 936), values UTF-16. A wrong call order or a
// document beyond 4 GiB throws loom::Exception. Writes version 2 (the compact
// form) unless told to write version 1.
class LOOM_API CXmdxWriter {
public:
    static constexpr std::uint16_t kVersion1 = 1;
    static constexpr std::uint16_t kVersion2 = 2;

    // A writer of that major version (kVersion1 or kVersion2).
    explicit CXmdxWriter(std::uint16_t version = kVersion2);
    ~CXmdxWriter();
    CXmdxWriter(const CXmdxWriter&) = delete;
    CXmdxWriter& operator=(const CXmdxWriter&) = delete;

    // Opens an element with `childCount` children to follow: the root when no
    // element is open, else the next child of the innermost open element.
    void BeginElement(std::string_view name, std::uint32_t childCount);
    // Adds an attribute to the innermost open element, before its first child.
    void AddAttribute(std::string_view name, std::u16string_view value);
    // Closes the innermost open element, after all its declared children.
    void EndElement();
    // The document's bytes; empty (an empty document) when no root was written.
    std::vector<std::uint8_t> Finish();

private:
    struct OpenElement {
        std::uint64_t record;
        std::uint64_t childTable;
        std::uint32_t childCount;
        std::uint32_t childrenBegun;
        std::uint32_t attrCount;
    };

    void BeginRecord(std::string_view name, std::uint32_t childCount);
    std::uint32_t CheckedOffset(std::uint64_t value) const;
    void AppendU32(std::uint32_t value);
    void AppendBytes(const void* data, std::size_t size);
    void PatchU32(std::uint64_t at, std::uint32_t value);

    std::vector<std::uint8_t> bytes_;               // version 1
    std::unique_ptr<CXmdxCompactEncoder> compact_;  // version 2
    std::vector<OpenElement> open_;
    bool rootWritten_ = false;
};

}  // namespace loom::access
