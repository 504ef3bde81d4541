#pragma once

#include <cstddef>
#include <new>

#include "loom/Export.h"

namespace loom::commkit {

// Memory for large blocks of one owner, taken from the kernel directly: a
// block of at least kHugePage bytes is its own mapping, aligned to and a
// multiple of that size and advised to be backed by transparent huge pages,
// so that it is handed out in a few page faults instead of one for every
// 4 KiB; a smaller block comes from the heap. Only the block's own mapping is
// advised: nothing process-wide changes.
class LOOM_API CLargeBlock {
public:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    // A block of `size` bytes (not 0); throws std::bad_alloc.
    static void* Allocate(std::size_t size);
    // Releases a block that Allocate(size) gave, with the same size.
    static void Free(void* block, std::size_t size) noexcept;
};

// An allocator for containers whose storage may be large (see CLargeBlock).
template <class T>
class CLargeAllocator {
public:
    using value_type = T;

    CLargeAllocator() = default;
    template <class U>
    CLargeAllocator(const CLargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(CLargeBlock::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        CLargeBlock::Free(block, count * sizeof(T));
    }

    template <class U>
    bool operator==(const CLargeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace loom::commkit
