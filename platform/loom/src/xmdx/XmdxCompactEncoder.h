#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xmdx/NameHash.h"

namespace loom::access {

// Builds a version 2 document (docs/xmdx-format.md) element by element in
// document order, as CXmdxWriter is called: every name once in the name
// table, in the order first met, counts and sizes as variable-length
// integers, values of one byte a code unit where every unit allows it. A
// record starts with the size of its subtree, so the records are kept apart
// from their sizes until the document is complete; each element's size is
// complete when it ends and is added to its parent's. The caller checks the
// order of the calls.
class CXmdxCompactEncoder {
public:
    void BeginElement(std::string_view name);
    void AddAttribute(std::string_view name, std::u16string_view value);
    void EndElement();
    // The document's bytes, once the root has ended.
    std::vector<std::uint8_t> Finish() const;

private:
    struct Element {
        std::uint32_t name;
        std::uint32_t parent;
        std::uint32_t attrCount;
        std::uint32_t childCount;
        std::uint64_t attrBegin;  // where its attributes lie in attrs_
        std::uint64_t attrEnd;
        std::uint64_t size;  // the bytes of its record after its size
    };

    std::uint32_t NameNumber(std::string_view name);
    void AddValue(std::u16string_view value);

    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> numbers_;
    std::vector<const std::string*> names_;  // the keys of numbers_, by number
    std::vector<Element> elements_;          // in document order
    std::vector<std::uint32_t> open_;        // the elements begun and not ended
    std::vector<std::uint8_t> attrs_;
};

}  // namespace loom::access
