#pragma once

// QkNumberedStorage<T>: objects of one type made one after another and found
// by their number (0 for the first made). Each block holds as many objects as
// all blocks before it, so the block of a number follows from its highest bit;
// an object never moves, and all are destroyed and freed at once.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace TvLoomEx::data {

template <class T>
class QkNumberedStorage {
public:
    QkNumberedStorage() = default;
    QkNumberedStorage(const QkNumberedStorage&) = delete;
    QkNumberedStorage& operator=(const QkNumberedStorage&) = delete;
    ~QkNumberedStorage() { Clear(); }

    std::size_t Count() const { return count_; }

    // Makes a T from `args` (brace-initialised), numbered Count() before the call.
    template <class... Args>
    T* Make(Args&&... args) {
        const Place place = PlaceOf(count_);
        if (place.block == blocks_.size())
            AddBlock();
        T* made = ::new (static_cast<void*>(blocks_[place.block] + place.slot))
            T{std::forward<Args>(args)...};
        ++count_;
        return made;
    }

    T& At(std::size_t number) const {
        const Place place = PlaceOf(number);
        return *std::launder(reinterpret_cast<T*>(blocks_[place.block] + place.slot));
    }

    // Destroys every object, the last made first, and frees the blocks.
    void Clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t number = count_; number-- > 0;)
                At(number).~T();
        }
        for (Slot* block : blocks_)
            ::operator delete(block);
        blocks_.clear();
        count_ = 0;
    }

private:
    static constexpr std::size_t kFirstBlock = 4;  // a power of two
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    struct Place {
        std::size_t block;
        std::size_t slot;
    };

    // Block b holds the numbers from kFirstBlock * (2^b - 1) on, kFirstBlock * 2^b of them.
    static Place PlaceOf(std::size_t number) {
        const std::size_t shifted = number / kFirstBlock + 1;
        const auto block = static_cast<std::size_t>(std::bit_width(shifted)) - 1;
        return {block, number - kFirstBlock * ((std::size_t{1} << block) - 1)};
    }

    void AddBlock() {
        const std::size_t capacity = kFirstBlock << blocks_.size();
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(static_cast<Slot*>(::operator new(capacity * sizeof(Slot))));
    }

    std::vector<Slot*> blocks_;
    std::size_t count_ = 0;
};

}  // namespace TvLoomEx::data
