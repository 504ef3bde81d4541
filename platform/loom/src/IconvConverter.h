#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "ByteBuffer.h"

namespace loom::access {

// Text decoded into UTF-8; on failure, the text up to the fault and what is
// wrong with the next bytes.
struct TranscodedText {
    bool ok = false;
    ByteBuffer text;
    std::string description;
};

// One conversion descriptor of the C library's iconv, closed on destruction.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    // One iconv call, moving the cursors; false with errno set when it stopped
    // before the end of the input.
    bool Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft);

    // Number of bytes that `utf8` takes in `encoding` (to report offsets in the
    // original text); the length of `utf8` when that cannot be told.
    static std::size_t EncodedLength(const char* encoding, std::string_view utf8);
    // The description of a fault that iconv reported with `error`, or of a NUL
    // character (error 0), in text of `encoding`.
    static std::string DescribeFault(const char* encoding, int error);

private:
    iconv_t handle_;
};

}  // namespace loom::access
