#pragma once

// QkBlockStorage<T>: objects of one type made one after another in blocks of
// growing size, all destroyed and freed at once. An object costs no heap block
// of its own and never moves; there is no removal of a single object.

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace TvLoomEx::data {

template <class T>
class QkBlockStorage {
public:
    QkBlockStorage() = default;
    QkBlockStorage(const QkBlockStorage&) = delete;
    QkBlockStorage& operator=(const QkBlockStorage&) = delete;
    ~QkBlockStorage() { Clear(); }

    // Makes a T from `args` (brace-initialised) in the next free slot.
    template <class... Args>
    T* Make(Args&&... args) {
        if (!last_ || last_->used == last_->capacity)
            AddBlock(std::clamp(count_, kFirstBlock, kLargestBlock));
        T* made =
            ::new (static_cast<void*>(last_->Slots() + last_->used)) T{std::forward<Args>(args)...};
        ++last_->used;
        ++count_;
        return made;
    }

    // Makes sure that the next `count` objects are made side by side in one
    // block (a new one of exactly that size when the last has less room).
    void Reserve(std::size_t count) {
        if (count > 0 && (!last_ || last_->capacity - last_->used < count))
            AddBlock(count);
    }

    // Destroys every object, the last made first, and frees the blocks.
    void Clear() {
        while (last_) {
            Block* const block = std::exchange(last_, last_->previous);
            if constexpr (!std::is_trivially_destructible_v<T>) {
                for (std::size_t i = block->used; i-- > 0;)
                    std::launder(reinterpret_cast<T*>(block->Slots() + i))->~T();
            }
            ::operator delete(block);
        }
        count_ = 0;
    }

private:
    static constexpr std::size_t kFirstBlock = 1;
    static constexpr std::size_t kLargestBlock = 4096;

    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    // The head of one heap block: the link to the block made before, then the
    // slots, which follow the head in the same block.
    struct Block {
        Block* previous;
        std::size_t capacity;
        std::size_t used;
        Slot* Slots() {
            return reinterpret_cast<Slot*>(reinterpret_cast<std::byte*>(this) + kHead);
        }
    };
    static constexpr std::size_t kHead =
        (sizeof(Block) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);

    // Unless reserved, each block holds as many slots as all blocks before it
    // (up to kLargestBlock), so storage never holds more than twice what is
    // used and a small table stays small.
    void AddBlock(std::size_t capacity) {
        void* const memory = ::operator new(kHead + capacity * sizeof(Slot));
        last_ = ::new (memory) Block{last_, capacity, 0};
    }

    Block* last_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace TvLoomEx::data
