#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kasys::common {

// Storage for many objects of one kind, numbered in the order they are made:
// objects are made in blocks of a fixed size and keep their addresses until
// the store is destroyed. The objects must own nothing (their destructors do
// nothing), since the store releases its blocks without destroying the
// objects one by one: its destruction takes time in the number of blocks,
// not of objects.
template <class T>
class BlockStore {
public:
    BlockStore() = default;
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;
    ~BlockStore() {
        std::allocator<T> allocator;
        for (T* block : blocks_)
            allocator.deallocate(block, kBlockSize);
    }

    // A new object made of `args`, numbered Count() - 1.
    template <class... Args>
    T& Add(Args&&... args) {
        if (count_ == blocks_.size() * kBlockSize)
            AddBlock();
        T* made = std::construct_at(&At(count_), std::forward<Args>(args)...);
        ++count_;
        return *made;
    }
    T& At(std::uint32_t number) const { return blocks_[number / kBlockSize][number % kBlockSize]; }
    std::uint32_t Count() const { return count_; }
    // Forgets the objects numbered `count` and after (when there are any):
    // the next ones made take their places.
    void Truncate(std::uint32_t count) { count_ = std::min(count_, count); }

private:
    static constexpr std::uint32_t kBlockSize = 4096;

    void AddBlock() {
        std::allocator<T> allocator;
        T* block = allocator.allocate(kBlockSize);
        try {
            blocks_.push_back(block);
        } catch (...) {
            allocator.deallocate(block, kBlockSize);
            throw;
        }
    }

    std::vector<T*> blocks_;
    std::uint32_t count_ = 0;
};

}  // namespace kasys::common
