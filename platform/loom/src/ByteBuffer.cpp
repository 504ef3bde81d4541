#include "ByteBuffer.h"

#include <pugixml.hpp>

#include <cstring>
#include <new>

namespace loom::access {

ByteBuffer::ByteBuffer(std::size_t capacity) : capacity_(capacity) {
    // One spare byte keeps the block valid for an empty text as well.
    data_ = static_cast<char*>(pugi::get_memory_allocation_function()(capacity + 1));
    if (!data_)
        throw std::bad_alloc();
}

ByteBuffer::ByteBuffer(const void* data, std::size_t size) : ByteBuffer(size) {
    if (size)
        std::memcpy(data_, data, size);
    size_ = size;
}

ByteBuffer::~ByteBuffer() {
    if (data_)
        pugi::get_memory_deallocation_function()(data_);
}

}  // namespace loom::access
