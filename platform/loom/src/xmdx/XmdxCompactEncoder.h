#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loom/access/XmdxElementView.h"

namespace loom::access {

// Re-encodes a version 1 document as version 2 (docs/xmdx-format.md): the
// same elements and attributes in the same order, every name once in the
// name table, counts and sizes as variable-length integers, values of one
// byte a code unit where every unit allows it. Works without recursion.
class CXmdxCompactEncoder {
public:
    // The version 2 bytes of the non-empty version 1 document `written`.
    static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& written);

private:
    struct Element {
        std::uint32_t name;
        std::uint32_t parent;
        std::uint32_t attrCount;
        std::uint32_t childCount;
        std::uint64_t attrEnd;  // where its attributes end in attrs_
        std::uint64_t size;     // the bytes of its record after its size
    };

    void Gather(const CXmdxElementView& root);
    void Add(const CXmdxElementView& element, std::uint32_t parent);
    void AddValue(const CXmdxElementView::RawAttr& attr);
    std::uint32_t NameNumber(std::string_view name);
    void Measure();
    std::vector<std::uint8_t> Write() const;

    std::unordered_map<std::string_view, std::uint32_t> numbers_;
    std::vector<std::string_view> names_;
    std::vector<Element> elements_;  // in document order
    std::vector<std::uint8_t> attrs_;
};

}  // namespace loom::access
