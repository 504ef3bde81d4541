#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ByteBuffer.h"

namespace loom::access {

// Turns text of one 8- or 16-bit encoding into UTF-8 with the C library's
// iconv. iconv decodes into the C library's wide characters (one step in
// glibc) in blocks; this class writes the UTF-8 itself.
class IconvDecoder {
public:
    struct Result {
        bool ok = false;
        ByteBuffer text;  // the UTF-8 text; on failure, what came before the fault
        std::string description;
    };

    // `encoding` is an iconv name such as "GB18030" or "UTF-16LE".
    static Result Decode(const char* encoding, const char* input, std::size_t size);
    // Number of bytes that `utf8` takes in `encoding` (for reporting offsets of
    // the original text); the length of the UTF-8 text when it cannot be told.
    static std::size_t EncodedLength(const char* encoding, std::string_view utf8);
};

}  // namespace loom::access
