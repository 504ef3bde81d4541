#pragma once

#include <cstddef>

namespace loom::access {

// Large blocks that are about to be written whole (the blocks of the
// converter's spool) taken from the kernel in one call instead of one page
// fault a page: a fault costs microseconds, and the kernel fills a range of
// pages for a fraction of that each. Advice only: it changes nothing but the
// block, and where the kernel does not take it the pages come as they are
// touched. Small blocks are left alone (not worth the call).
class MemoryPages {
public:
    static constexpr std::size_t kWorthAsking = std::size_t{1} << 20;

    static void Populate(void* data, std::size_t size);
};

}  // namespace loom::access
