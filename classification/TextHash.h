#pragma once

#include <loom/access/XmdxElementView.h>

#include <cstdint>
#include <string_view>

namespace kasys::classification {

// The seed a text hash starts from.
inline constexpr std::uint64_t kTextHashSeed = 0x243F6A8885A308D3u;

// `hash` mixed with `chunk`.
std::uint64_t MixHash(std::uint64_t hash, std::uint64_t chunk);
// `hash` mixed with the text's code units, four at a time.
std::uint64_t HashUnits(std::uint64_t hash, std::u16string_view units);
// The same for the code units of a stored value, read in place: equal to
// HashUnits of its decoded text.
std::uint64_t HashUnits(std::uint64_t hash, const loom::access::CXmdxElementView::RawAttr& stored);
// A 64-bit hash folded to 32 bits.
std::uint32_t FoldHash(std::uint64_t hash);

}  // namespace kasys::classification
