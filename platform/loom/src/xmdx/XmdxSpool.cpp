/*
 * Moves three positions over one list of blocks: where to read next, where to overwrite next, and
 * how far the written rows were handed out. Each must stay at or behind the one before it. The
 * first Overwrite must come before reading leaves the first block, because until then Next frees
 * each block it leaves.
 */
#include "xmdx/XmdxSpool.h"

#include <algorithm>
#include <cstring>

#include "MemoryPages.h"

namespace loom::access {

void CXmdxSpool::AddBlock(std::size_t size) {
    // Doubles from 64 KiB up to 4 MiB; a request for 5 MiB gets a block of just that size.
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

const std::uint8_t* CXmdxSpool::Next(std::size_t& size) {
    // Unread bytes must remain. A block is left only on the call after its last byte was handed
    // out, so the returned pointer is good until the next call.
    while (readOffset_ == blocks_[readBlock_].used) {
        if (!overwriting_)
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

void CXmdxSpool::Overwrite(const std::uint8_t* data, std::size_t size) {
    overwriting_ = true;
    while (size > 0) {
        Block& block = blocks_[writeBlock_];
        const std::size_t taken = std::min(size, block.used - writeOffset_);
        std::memcpy(block.bytes.get() + writeOffset_, data, taken);
        data += taken;
        size -= taken;
        writeOffset_ += taken;
        // Steps on only when more is to be written, so a write that exactly fills the last block
        // stays on it.
        if (writeOffset_ == block.used && size > 0) {
            ++writeBlock_;
            writeOffset_ = 0;
        }
    }
}

std::vector<CXmdxSpool::Row> CXmdxSpool::TakeOverwritten() {
    std::vector<Row> rows;
    // Blocks already left give their remaining rows first; the block still being written gives its
    // part below.
    for (; takenBlock_ < writeBlock_; ++takenBlock_, takenOffset_ = 0) {
        const Block& block = blocks_[takenBlock_];
        if (block.used > takenOffset_)
            rows.push_back({block.bytes.get() + takenOffset_, block.used - takenOffset_});
    }
    if (writeOffset_ > takenOffset_)
        rows.push_back(
            {blocks_[writeBlock_].bytes.get() + takenOffset_, writeOffset_ - takenOffset_});
    takenOffset_ = writeOffset_;
    return rows;
}

}  // namespace loom::access
