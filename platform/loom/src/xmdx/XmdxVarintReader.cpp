/*
 * Handles the integers that the inline Read does not finish: those of several bytes and those that
 * meet the limit. Require checks a run of bytes before the caller uses it.
 */
#include "xmdx/XmdxVarintReader.h"

#include <string>

#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

constexpr int kMostBytes = 5;

}  // namespace

std::uint32_t CXmdxVarintReader::ReadLonger(std::uint64_t& at, const char* what) const {
    const std::uint64_t start = at;
    std::uint64_t value = 0;
    for (int i = 0; i < kMostBytes; ++i) {
        if (at >= limit_) {
            CXmdxImage::Fail(std::string(what) + " runs past its extent, which ends at " +
                                 std::to_string(limit_),
                             start);
        }
        const std::uint8_t byte = bytes_[at++];
        // AC 02 in hex gives 44 + (2 << 7) = 300. The sum is 64 bits wide because a fifth byte can
        // carry it to 35 bits, which the range check below must still see.
        value |= std::uint64_t{byte & 0x7Fu} << (7 * i);
        if ((byte & 0x80) != 0)
            continue;
        // 80 00 would spell 0 in two bytes; a lone 00 passes because i is 0.
        if (byte == 0 && i > 0)
            CXmdxImage::Fail(std::string(what) + " is not written in its shortest form", start);
        if (value > 0xFFFFFFFFu)
            CXmdxImage::Fail(std::string(what) + " is larger than 2^32 - 1", start);
        return static_cast<std::uint32_t>(value);
    }
    CXmdxImage::Fail(std::string(what) + " is longer than five bytes", start);
}

void CXmdxVarintReader::Require(std::uint64_t at, std::uint64_t size, const char* what) const {
    if (at > limit_ || limit_ - at < size) {
        CXmdxImage::Fail(std::string(what) + " of " + std::to_string(size) +
                             " bytes runs past its extent, which ends at " + std::to_string(limit_),
                         at);
    }
}

}  // namespace loom::access
