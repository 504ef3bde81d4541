/*
 * Escapes text for a URI in one pass over its bytes, so a multi-byte UTF-8 character becomes
 * several escapes.
 */
#include "tools/cli/UriText.h"

namespace kasys::cli {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncoded(std::string_view text, std::string_view kept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE5 is negative and its shift would index before
        // kHex; unsigned, it gives 14 and 5.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte) || kept.find(c) != std::string_view::npos) {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}

}  // namespace kasys::cli
