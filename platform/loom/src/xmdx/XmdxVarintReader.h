#pragma once

#include <cstdint>

namespace loom::access {

// Reads the variable-length integers of a version 2 document with every
// check: unsigned LEB128, seven bits a byte, low bits first, at most five
// bytes, a value below 2^32, no needless trailing zero byte, and nothing past
// a limit. Failures throw loom::Exception naming what was read and where.
class CXmdxVarintReader {
public:
    // Reads from `bytes`, never at or past `limit`.
    CXmdxVarintReader(const std::uint8_t* bytes, std::uint64_t limit)
        : bytes_(bytes), limit_(limit) {}

    // The integer at `at`, which moves past it. Most are one byte.
    std::uint32_t Read(std::uint64_t& at, const char* what) const {
        if (at < limit_ && bytes_[at] < 0x80)
            return bytes_[at++];
        // By value, so that the caller's position stays out of memory.
        const Varint longer = ReadLonger(at, what);
        at = longer.next;
        return longer.value;
    }
    // Fails unless `size` bytes from `at` lie before the limit.
    void Require(std::uint64_t at, std::uint64_t size, const char* what) const;

private:
    // An integer and the position after it.
    struct Varint {
        std::uint32_t value;
        std::uint64_t next;
    };

    Varint ReadLonger(std::uint64_t at, const char* what) const;
    // The same, checking each byte: the integer, or the failure that says what is wrong.
    std::uint32_t ReadChecked(std::uint64_t& at, const char* what) const;

    const std::uint8_t* bytes_;
    std::uint64_t limit_;
};

}  // namespace loom::access
