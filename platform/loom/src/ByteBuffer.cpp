#include "ByteBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace loom::access {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks from this size on get a mapping of their own.
constexpr std::size_t kMappedFrom = 2 * kHugePage;
// Blocks from this size on are not marked for huge pages: the kernel may have
// to compact memory to find that many, which has cost a 200 MB text half a
// second after another large process ended.
constexpr std::size_t kHugePagesBelow = std::size_t{32} << 20;

// `length` bytes (a multiple of kPage) at a huge-page boundary: a mapping one
// huge page longer, trimmed at both ends. The whole huge pages it holds are
// marked for huge pages; the rest is filled page by page, so that the block
// holds no more memory than a heap block of its size would.
char* MapAligned(std::size_t length) {
    void* const mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + kHugePage - aligned)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    char* const block = reinterpret_cast<char*>(aligned);
    // Only a hint: without huge pages the block is filled page by page.
    if (length < kHugePagesBelow)
        madvise(block, length & ~(kHugePage - 1), MADV_HUGEPAGE);
    return block;
}

}  // namespace

std::size_t ByteBuffer::MappedLength(std::size_t capacity) {
    if (capacity < kMappedFrom)
        return 0;
    return (capacity + 1 + kPage - 1) & ~(kPage - 1);
}

ByteBuffer::ByteBuffer(std::size_t capacity) : capacity_(capacity) {
    if (const std::size_t length = MappedLength(capacity)) {
        data_ = MapAligned(length);
        return;
    }
    // One spare byte keeps the block valid for an empty text as well.
    data_ = static_cast<char*>(std::malloc(capacity + 1));
    if (!data_)
        throw std::bad_alloc();
}

ByteBuffer::ByteBuffer(const void* data, std::size_t size) : ByteBuffer(size) {
    if (size)
        std::memcpy(data_, data, size);
    size_ = size;
}

ByteBuffer::~ByteBuffer() {
    if (!data_)
        return;
    if (const std::size_t length = MappedLength(capacity_))
        munmap(data_, length);
    else
        std::free(data_);
}

}  // namespace loom::access
