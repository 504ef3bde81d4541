/*
 * Runs iconv with cursors that move past what was converted, and uses that to measure UTF-8 text
 * in another encoding. When Convert returns false, errno tells a full output from faulty input, so
 * it must be read before another call changes it.
 */
#include "IconvConverter.h"

#include <cerrno>

namespace loom::access {

IconvConverter::~IconvConverter() {
    if (IsOpen())
        iconv_close(handle_);
}

bool IconvConverter::Convert(const char*& in, std::size_t& inLeft, char*& out,
                             std::size_t& outLeft) {
    char* cursor = const_cast<char*>(in);
    const bool complete =
        iconv(handle_, &cursor, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    in = cursor;
    return complete;
}

std::size_t IconvConverter::EncodedLength(const char* encoding, std::string_view utf8) {
    IconvConverter converter(encoding, "UTF-8");
    if (!converter.IsOpen())
        return utf8.size();
    std::size_t length = 0;
    char scratch[4096];
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    // Only the count matters, so each round overwrites scratch; 5000 output bytes need at least
    // two rounds.
    while (inLeft > 0) {
        char* out = scratch;
        std::size_t outLeft = sizeof scratch;
        const bool complete = converter.Convert(in, inLeft, out, outLeft);
        length += sizeof scratch - outLeft;
        // E2BIG just means that scratch is full, and the next round continues at the moved cursor.
        if (!complete && errno != E2BIG)
            return utf8.size();
    }
    return length;
}

std::string IconvConverter::DescribeFault(const char* encoding, int error) {
    const char* what = error == 0        ? "NUL character"
                       : error == EINVAL ? "incomplete byte sequence"
                                         : "invalid byte sequence";
    return std::string(what) + " in " + encoding + " text";
}

}  // namespace loom::access
