#pragma once

#include <cstddef>
#include <utility>

namespace loom::access {

// A byte block from pugixml's allocator, so that a parsed text can be handed
// over to the document (pugi::xml_document::load_buffer_inplace_own) without a
// copy. Move-only; frees its block unless it was released.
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
    // Gives up the block; the caller frees it with pugixml's deallocator.
    char* Release() { return std::exchange(data_, nullptr); }

private:
    void swap(ByteBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace loom::access
