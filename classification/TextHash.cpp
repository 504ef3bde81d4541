/*
 * Hashes code units that lie as char16_t, as UTF-16LE bytes or as one byte each, without first
 * converting them to one form. HashUnits picks the reader for the storage, and HashEach feeds that
 * reader's chunks and then the remainder through MixHash. The readers have to agree on the chunk
 * layout, since a stored value must hash like its decoded text.
 */
#include "classification/TextHash.h"

#include <bit>
#include <cstring>

namespace kasys::classification {

namespace {

using loom::access::CXmdxElementView;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

// Mixes `count` code units into `hash`, four at a time as one number (the
// first unit in the low bits), then the rest with zeros above them.
// `units` gives Chunk(at), the four units from `at`, and Unit(at).
template <class Units>
std::uint64_t HashEach(std::uint64_t hash, std::size_t count, const Units& units) {
    std::size_t at = 0;
    // `at` never passes `count`, so the unsigned subtraction cannot wrap; 6 units give one chunk
    // and leave 2.
    for (; count - at >= 4; at += 4)
        hash = MixHash(hash, units.Chunk(at));
    std::uint64_t rest = 0;
    for (int shift = 0; at < count; ++at, shift += 16)
        rest |= std::uint64_t{units.Unit(at)} << shift;
    // Runs even when no unit is left: an empty text is mixed once with zero, and 4 units take two
    // mixes.
    return MixHash(hash, rest);
}

struct TextUnits {
    const char16_t* text;

    std::uint64_t Chunk(std::size_t at) const {
        std::uint64_t chunk;
        std::memcpy(&chunk, text + at, sizeof chunk);
        return chunk;
    }
    char16_t Unit(std::size_t at) const { return text[at]; }
};

// UTF-16LE bytes.
struct WideUnits {
    const std::uint8_t* bytes;

    std::uint64_t Chunk(std::size_t at) const {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint64_t chunk;
            std::memcpy(&chunk, bytes + 2 * at, sizeof chunk);
            return chunk;
        }
        return std::uint64_t{Unit(at)} | std::uint64_t{Unit(at + 1)} << 16 |
               std::uint64_t{Unit(at + 2)} << 32 | std::uint64_t{Unit(at + 3)} << 48;
    }
    char16_t Unit(std::size_t at) const {
        return static_cast<char16_t>(bytes[2 * at] | bytes[2 * at + 1] << 8);
    }
};

// One byte a code unit.
struct NarrowUnits {
    const std::uint8_t* bytes;

    std::uint64_t Chunk(std::size_t at) const {
        // Bytes 41 42 43 44 (hex) become 0x0044004300420041, the same number as those units stored
        // wide.
        const std::uint8_t* four = bytes + at;
        return std::uint64_t{four[0]} | std::uint64_t{four[1]} << 16 |
               std::uint64_t{four[2]} << 32 | std::uint64_t{four[3]} << 48;
    }
    char16_t Unit(std::size_t at) const { return bytes[at]; }
};

}  // namespace

std::uint64_t MixHash(std::uint64_t hash, std::uint64_t chunk) {
    hash = (hash ^ chunk) * kMultiplier;
    // The multiplication carries differences only towards higher bits; the shift, done before the
    // xor, brings them back down.
    return hash ^ hash >> 29;
}

std::uint64_t HashUnits(std::uint64_t hash, std::u16string_view units) {
    return HashEach(hash, units.size(), TextUnits{units.data()});
}

std::uint64_t HashUnits(std::uint64_t hash, const CXmdxElementView::RawAttr& stored) {
    if (stored.wide)
        return HashEach(hash, stored.units, WideUnits{stored.value});
    return HashEach(hash, stored.units, NarrowUnits{stored.value});
}

std::uint32_t FoldHash(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32 ^ hash);
}

}  // namespace kasys::classification
