#include "xmdx/XmdxSpool.h"

#include <algorithm>
#include <cstring>

#include "MemoryPages.h"

namespace loom::access {

void CXmdxSpool::AddBlock(std::size_t size) {
    const std::size_t next =
        blocks_.empty() ? kFirstBlock : std::min(kBlock, 2 * blocks_.back().capacity);
    const std::size_t capacity = std::max(next, size);
    blocks_.push_back({std::make_unique_for_overwrite<std::uint8_t[]>(capacity), capacity, 0});
    MemoryPages::Populate(blocks_.back().bytes.get(), capacity);
}

void CXmdxSpool::Read(void* out, std::size_t size) {
    auto* to = static_cast<std::uint8_t*>(out);
    while (size > 0) {
        std::size_t taken = size;
        const std::uint8_t* from = Next(taken);
        std::memcpy(to, from, taken);
        to += taken;
        size -= taken;
    }
}

void CXmdxSpool::ReadTo(std::vector<std::uint8_t>& out, std::size_t size) {
    while (size > 0) {
        std::size_t taken = size;
        const std::uint8_t* from = Next(taken);
        out.insert(out.end(), from, from + taken);
        size -= taken;
    }
}

const std::uint8_t* CXmdxSpool::Next(std::size_t& size) {
    while (readOffset_ == blocks_[readBlock_].used) {
        blocks_[readBlock_].bytes.reset();
        ++readBlock_;
        readOffset_ = 0;
    }
    const Block& block = blocks_[readBlock_];
    size = std::min(size, block.used - readOffset_);
    const std::uint8_t* from = block.bytes.get() + readOffset_;
    readOffset_ += size;
    return from;
}

}  // namespace loom::access
