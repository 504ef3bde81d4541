#pragma once

#include <loom/commkit/LargeBlock.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kasys::classification {

// Storage for many objects of one kind, numbered in the order they are made:
// objects are made in blocks and keep their addresses until the store is
// destroyed. Each block holds as many objects as all blocks before it
// together (the first kFirstBlock), so a store of n objects has about
// log2(n / kFirstBlock) blocks, and the large ones are taken from the kernel
// in huge pages (loom::commkit::CLargeBlock). The objects must own nothing
// (their destructors do nothing), since the store releases its blocks without
// destroying the objects one by one: its destruction takes time in the number
// of blocks, not of objects.
template <class T>
class BlockStore {
public:
    BlockStore() = default;
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;
    ~BlockStore() {
        loom::commkit::CLargeAllocator<T> allocator;
        for (std::size_t block = 0; block < blocks_.size(); ++block)
            allocator.deallocate(blocks_[block], BlockSize(block));
    }

    // A new object made of `args`, numbered Count() - 1.
    template <class... Args>
    T& Add(Args&&... args) {
        if (count_ == capacity_)
            AddBlock();
        T* made = std::construct_at(&At(count_), std::forward<Args>(args)...);
        ++count_;
        return *made;
    }
    T& At(std::uint32_t number) const {
        // Block b starts at kFirstBlock * (2^b - 1).
        const std::uint32_t scaled = (number >> kFirstBlockBits) + 1;
        const int block = std::bit_width(scaled) - 1;
        const std::uint32_t start = ((std::uint32_t{1} << block) - 1) << kFirstBlockBits;
        return blocks_[block][number - start];
    }
    std::uint32_t Count() const { return count_; }

private:
    static constexpr int kFirstBlockBits = 12;
    static constexpr std::uint32_t kFirstBlock = std::uint32_t{1} << kFirstBlockBits;

    static std::size_t BlockSize(std::size_t block) { return std::size_t{kFirstBlock} << block; }

    void AddBlock() {
        loom::commkit::CLargeAllocator<T> allocator;
        const std::size_t size = BlockSize(blocks_.size());
        T* block = allocator.allocate(size);
        try {
            blocks_.push_back(block);
        } catch (...) {
            allocator.deallocate(block, size);
            throw;
        }
        capacity_ += size;
    }

    std::vector<T*> blocks_;
    std::uint32_t count_ = 0;
    std::uint64_t capacity_ = 0;
};

}  // namespace kasys::classification
