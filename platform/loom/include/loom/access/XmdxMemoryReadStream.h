#pragma once

#include <cstdint>
#include <vector>

#include "loom/Export.h"
#include "loom/access/IRandomReadStream.h"

namespace loom::access {

// A random-read stream over bytes held in memory (a copy of them).
class LOOM_API CXmdxMemoryReadStream : public IRandomReadStream {
public:
    CXmdxMemoryReadStream(const void* data, std::size_t size);
    explicit CXmdxMemoryReadStream(std::vector<std::uint8_t> bytes);

    std::uint64_t GetSize() override;
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace loom::access
