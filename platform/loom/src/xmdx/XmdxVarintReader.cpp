/*
 * Decodes varints, seven bits a byte with the low bits first, inside an extent that ends at
 * limit_. ReadLonger takes a quick path when five bytes are left; what that path does not accept
 * goes to ReadChecked, which starts over and either returns the value or reports what is wrong.
 */
#include "xmdx/XmdxVarintReader.h"

#include <string>

#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

constexpr int kMostBytes = 5;

}  // namespace

CXmdxVarintReader::Varint CXmdxVarintReader::ReadLonger(std::uint64_t at, const char* what) const {
    // Large sizes (the records of a deep subtree) take four or five bytes:
    // where five bytes lie before the limit, they are read without a check
    // of the limit at each.
    if (limit_ > at && limit_ - at >= kMostBytes) {
        const std::uint8_t* const bytes = bytes_ + at;
        std::uint64_t value = 0;
        int length = 0;
        for (; length < kMostBytes; ++length) {
            value |= std::uint64_t{bytes[length] & 0x7Fu} << (7 * length);
            if ((bytes[length] & 0x80) == 0)
                break;
        }
        // For AC 02 the loop stops at length 1 with 44 + (2 << 7) = 300, and the next offset is at
        // + 2. If none of the five bytes ends the varint, length is 5 and bytes[length] is not
        // read.
        if (length < kMostBytes && (bytes[length] != 0 || length == 0) && value <= 0xFFFFFFFFu)
            return {static_cast<std::uint32_t>(value), at + length + 1};
    }
    const std::uint32_t value = ReadChecked(at, what);
    return {value, at};
}

std::uint32_t CXmdxVarintReader::ReadChecked(std::uint64_t& at, const char* what) const {
    const std::uint64_t start = at;
    std::uint64_t value = 0;
    for (int i = 0; i < kMostBytes; ++i) {
        if (at >= limit_) {
            CXmdxImage::Fail(std::string(what) + " runs past its extent, which ends at " +
                                 std::to_string(limit_),
                             start);
        }
        const std::uint8_t byte = bytes_[at++];
        value |= std::uint64_t{byte & 0x7Fu} << (7 * i);
        if ((byte & 0x80) != 0)
            continue;
        if (byte == 0 && i > 0)
            CXmdxImage::Fail(std::string(what) + " is not written in its shortest form", start);
        // Five bytes carry 35 bits, so the value can pass 32.
        if (value > 0xFFFFFFFFu)
            CXmdxImage::Fail(std::string(what) + " is larger than 2^32 - 1", start);
        return static_cast<std::uint32_t>(value);
    }
    CXmdxImage::Fail(std::string(what) + " is longer than five bytes", start);
}

void CXmdxVarintReader::Require(std::uint64_t at, std::uint64_t size, const char* what) const {
    // Subtracting after the first test cannot wrap, while at + size could.
    if (at > limit_ || limit_ - at < size) {
        CXmdxImage::Fail(std::string(what) + " of " + std::to_string(size) +
                             " bytes runs past its extent, which ends at " + std::to_string(limit_),
                         at);
    }
}

}  // namespace loom::access
