#pragma once

#include <cstddef>
#include <utility>

namespace loom::access {

// A byte block for a text that the document parses where it lies and keeps
// while it is loaded. A block of a few megabytes or more is taken from the
// kernel on its own, aligned to huge pages and, below 32 MiB, marked for them,
// so that filling it costs a handful of page faults instead of one every
// 4 KiB; a smaller one comes from the heap. Move-only; frees its block.
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t capacity);
    ByteBuffer(const void* data, std::size_t size);
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        ByteBuffer(std::move(other)).swap(*this);
        return *this;
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // Sets how many of the first bytes are in use (at most the capacity).
    void Resize(std::size_t size) { size_ = size < capacity_ ? size : capacity_; }

private:
    void swap(ByteBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    // The length of the block's own mapping, 0 for a heap block.
    static std::size_t MappedLength(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace loom::access
