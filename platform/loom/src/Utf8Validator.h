#pragma once

#include <cstddef>

namespace loom::access {

// Checks that a text is well-formed UTF-8 as XML needs it: no overlong forms,
// no surrogates, nothing above U+10FFFF, no sequence cut off at the end, and
// no NUL byte (which XML does not allow and which would end pugixml's parse).
class Utf8Validator {
public:
    static bool IsValid(const char* text, std::size_t size);
    // Offset of the first byte that breaks the rules (for a sequence cut off at
    // the end: where it starts), or `size` when the text is valid.
    static std::size_t FirstInvalid(const char* text, std::size_t size);
};

}  // namespace loom::access
