#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace loom::access {

// Storage for many small objects of one type that live until the arena is
// cleared: slots handed out in order from blocks of at least `kPerBlock`, so
// that an object costs no allocation of its own and never moves, and a run of
// objects can lie side by side. The objects must be trivially destructible;
// Clear() just drops the blocks.
template <class T, std::size_t kPerBlock = 1024>
class SlabArena {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    // Room for `count` Ts side by side; the caller constructs them there with
    // placement new.
    void* Allocate(std::size_t count) {
        if (count > room_) {
            const std::size_t size = std::max(count, kPerBlock);
            blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[size]));
            next_ = blocks_.back().get();
            room_ = size;
        }
        Slot* const run = next_;
        next_ += count;
        room_ -= count;
        return run;
    }

    void Clear() {
        blocks_.clear();
        next_ = nullptr;
        room_ = 0;
    }

private:
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    Slot* next_ = nullptr;
    std::size_t room_ = 0;  // slots left at next_
};

}  // namespace loom::access
