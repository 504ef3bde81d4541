#pragma once

#include <cstddef>
#include <cstdint>

#include "loom/Export.h"

namespace loom::access {

// A source of bytes that can be read at any offset.
class LOOM_API IRandomReadStream {
public:
    virtual ~IRandomReadStream() = default;

    // Size of the stream in bytes.
    virtual std::uint64_t GetSize() = 0;
    // Copies `size` bytes starting at `offset` into `buffer`. False when the range
    // does not lie wholly inside the stream or the read fails.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
};

}  // namespace loom::access
