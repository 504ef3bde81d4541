#pragma once

#include <cstddef>

#include "IconvConverter.h"

namespace loom::access {

// Turns text of an encoding such as UTF-16 into UTF-8 with the C library's
// iconv: iconv decodes into the C library's wide characters (one step in
// glibc) a block at a time, and this class writes the UTF-8.
class IconvDecoder {
public:
    // `encoding` is an iconv name such as "UTF-16LE".
    static TranscodedText Decode(const char* encoding, const char* input, std::size_t size);
};

}  // namespace loom::access
