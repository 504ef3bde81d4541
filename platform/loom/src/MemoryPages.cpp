/*
 * Has the kernel fault in a block's whole pages for writing in one call, sparing later writes a
 * fault per page; a failure is ignored.
 */
#include "MemoryPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace loom::access {

void MemoryPages::Populate([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    if (size < kWorthAsking)
        return;
    // The whole pages inside the block: madvise takes page-aligned ranges.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // With 4096-byte pages, bytes 5000 to 20000 give 8192 to 16384.
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + size) & ~(page - 1);
    // A block within one page can put end below begin, and the unsigned length would wrap.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace loom::access
