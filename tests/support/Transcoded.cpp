/*
 * Converts text between encodings with one iconv call into a buffer sized beforehand, so the
 * caller gets the whole conversion or nothing.
 */
#include "tests/support/Transcoded.h"

#include <iconv.h>

namespace kasys::test {

std::optional<std::string> Transcoded(std::string_view text, const char* from, const char* to) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const bool converted =
        iconv(converter, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted)
        return std::nullopt;
    // iconv counts outLeft down: one ASCII byte to UTF-16LE reserves 20 bytes and leaves 18, so 2
    // are kept.
    out.resize(out.size() - outLeft);
    return out;
}

std::string EncodedOrSame(const std::string& utf8, const char* to) {
    return Transcoded(utf8, "UTF-8", to).value_or(utf8);
}

}  // namespace kasys::test
