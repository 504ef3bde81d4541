#pragma once

// QkBlockStorage<T>: objects of one type made one after another in blocks of
// growing size, all destroyed and freed at once. An object costs no heap block
// of its own and never moves; there is no removal of a single object.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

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
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity)
            AddBlock();
        Block& block = blocks_.back();
        T* made = ::new (static_cast<void*>(block.slots.get() + block.used))
            T{std::forward<Args>(args)...};
        ++block.used;
        return made;
    }

    // Destroys every object, in the order they were made, and frees the blocks.
    void Clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (Block& block : blocks_) {
                for (std::size_t i = 0; i < block.used; ++i)
                    std::launder(reinterpret_cast<T*>(block.slots.get() + i))->~T();
            }
        }
        blocks_.clear();
    }

private:
    static constexpr std::size_t kFirstBlock = 4;
    static constexpr std::size_t kLargestBlock = 4096;

    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    struct Block {
        std::unique_ptr<Slot[]> slots;
        std::size_t capacity;
        std::size_t used;
    };

    // Each block doubles the one before, up to kLargestBlock slots, so a small
    // map stays small and a large one takes few blocks.
    void AddBlock() {
        const std::size_t capacity =
            blocks_.empty() ? kFirstBlock : std::min(blocks_.back().capacity * 2, kLargestBlock);
        blocks_.push_back(Block{std::unique_ptr<Slot[]>(new Slot[capacity]), capacity, 0});
    }

    std::vector<Block> blocks_;
};

}  // namespace TvLoomEx::data
