/*
 * Hashes texts in 64-bit steps: a caller passes a running hash through the mixing functions and
 * folds it at the end.
 */
#include "classification/TextHash.h"

#include <cstring>

namespace kasys::classification {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

}  // namespace

std::uint64_t MixHash(std::uint64_t hash, std::uint64_t chunk) {
    hash = (hash ^ chunk) * kMultiplier;
    return hash ^ hash >> 29;
}

std::uint64_t HashUnits(std::uint64_t hash, std::u16string_view units) {
    std::size_t at = 0;
    for (; units.size() - at >= 4; at += 4) {
        std::uint64_t chunk;
        // memcpy reads four units without requiring 8-byte alignment.
        std::memcpy(&chunk, units.data() + at, sizeof chunk);
        hash = MixHash(hash, chunk);
    }
    std::uint64_t rest = 0;
    for (int shift = 0; at < units.size(); ++at, shift += 16)
        rest |= std::uint64_t{units[at]} << shift;
    // Mixed in even when no units are left: five units make one chunk and a rest of one, four make
    // one chunk and a rest of 0.
    return MixHash(hash, rest);
}

std::uint32_t FoldHash(std::uint64_t hash) {
    // Both halves contribute, so differences in the upper bits alone still reach the result.
    return static_cast<std::uint32_t>(hash >> 32 ^ hash);
}

}  // namespace kasys::classification
