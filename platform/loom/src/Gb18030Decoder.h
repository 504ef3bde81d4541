#pragma once

#include <cstddef>

#include "IconvConverter.h"

namespace loom::access {

// Turns GB18030 text (and so GBK and GB2312 text) into UTF-8 as the C
// library's iconv decodes it.
//
// Calling iconv for the whole text costs more than parsing it, so iconv is
// asked once per process for the character of every two-byte code, and those
// answers are kept in a table. ASCII is copied, two-byte codes come from the
// table, and everything else (four-byte codes, faulty bytes) goes to iconv
// itself, one sequence at a time. The result is byte for byte what iconv's
// GB18030 decoder gives.
class Gb18030Decoder {
public:
    static TranscodedText Decode(const char* input, std::size_t size);
};

}  // namespace loom::access
