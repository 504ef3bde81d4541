#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace loom::access {

// Storage for many small objects of one type that live until the arena is
// cleared: blocks of `kPerBlock` slots handed out in order, so that an object
// costs no allocation of its own and never moves. The objects must be
// trivially destructible; Clear() just drops the blocks.
template <class T, std::size_t kPerBlock = 1024>
class SlabArena {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    // Room for one T; the caller constructs it there with placement new.
    void* Allocate() {
        if (blocks_.empty() || used_ == kPerBlock) {
            blocks_.push_back(std::unique_ptr<Block>(new Block));
            used_ = 0;
        }
        return blocks_.back()->slots + used_++;
    }

    void Clear() {
        blocks_.clear();
        used_ = 0;
    }

private:
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    struct Block {
        Slot slots[kPerBlock];
    };

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t used_ = 0;
};

}  // namespace loom::access
