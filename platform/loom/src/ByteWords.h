#pragma once

// Tests of eight bytes of a text at once, in one 64-bit word read from any
// address.

#include <cstdint>
#include <cstring>

namespace loom::access::bytewords {

constexpr std::uint64_t EveryByte(std::uint8_t byte) {
    return 0x0101010101010101ULL * byte;
}

constexpr std::uint64_t kHighBits = EveryByte(0x80);

// The eight bytes at `bytes`, the first in the lowest byte of the word.
inline std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of each byte of `word` that is below `limit` (<= 0x80), and
// maybe of bytes after such a byte: whether there is one, and which is the
// first, are exact.
constexpr std::uint64_t BytesBelow(std::uint64_t word, std::uint8_t limit) {
    return (word - EveryByte(limit)) & ~word & kHighBits;
}

// The same for the bytes of `word` that equal `byte`.
constexpr std::uint64_t BytesEqual(std::uint64_t word, std::uint8_t byte) {
    return BytesBelow(word ^ EveryByte(byte), 1);
}

}  // namespace loom::access::bytewords
