#include "loom/commkit/LargeBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace loom::commkit {

namespace {

constexpr std::size_t kHugePage = CLargeBlock::kHugePage;

std::size_t RoundUp(std::size_t size) {
    return (size + kHugePage - 1) / kHugePage * kHugePage;
}

// A mapping of `size` bytes (a multiple of kHugePage) at an address that is a
// multiple of kHugePage: one more huge page is mapped, and what lies before
// and after the aligned part is unmapped again.
void* MapAligned(std::size_t size) {
    const std::size_t mapped = size + kHugePage;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (address + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > address)
        munmap(start, aligned - address);
    const std::uintptr_t end = address + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* CLargeBlock::Allocate(std::size_t size) {
    if (size < kHugePage) {
        if (void* block = std::malloc(size == 0 ? 1 : size))
            return block;
        throw std::bad_alloc();
    }
    if (size > static_cast<std::size_t>(-1) - 2 * kHugePage)
        throw std::bad_alloc();
    void* block = MapAligned(RoundUp(size));
    // Only advice: where huge pages are not to be had, the block keeps small ones.
    madvise(block, RoundUp(size), MADV_HUGEPAGE);
    return block;
}

void CLargeBlock::Free(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size < kHugePage)
        std::free(block);
    else
        munmap(block, RoundUp(size));
}

}  // namespace loom::commkit
