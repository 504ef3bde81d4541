/*
 * Serves positioned reads from a byte vector of its own, copied from the caller's buffer or moved
 * in, so that buffer need not outlive the stream.
 */
#include "loom/access/XmdxMemoryReadStream.h"

#include <cstring>
#include <utility>

namespace loom::access {

CXmdxMemoryReadStream::CXmdxMemoryReadStream(const void* data, std::size_t size)
    : bytes_(static_cast<const std::uint8_t*>(data),
             static_cast<const std::uint8_t*>(data) + size) {}

CXmdxMemoryReadStream::CXmdxMemoryReadStream(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes)) {}

std::uint64_t CXmdxMemoryReadStream::GetSize() {
    return bytes_.size();
}

bool CXmdxMemoryReadStream::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    // Checking the offset first keeps the subtraction from wrapping below zero.
    if (offset > bytes_.size() || bytes_.size() - offset < size)
        return false;
    if (size > 0)
        std::memcpy(buffer, bytes_.data() + offset, size);
    return true;
}

}  // namespace loom::access
