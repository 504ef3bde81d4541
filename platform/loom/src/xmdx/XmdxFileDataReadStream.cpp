/*
 * Serves positioned reads from a file descriptor that arrives packed in a pointer-sized handle.
 * The size is taken once at construction and bounds every later read.
 */
#include "loom/access/XmdxFileDataReadStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace loom::access {

namespace {

std::uint64_t SizeOf(int descriptor) {
    struct stat status {};
    // A failed fstat counts as size 0, so the stream then looks empty instead of reporting an
    // error.
    if (fstat(descriptor, &status) != 0 || status.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace

CFileDataReadStream::CFileDataReadStream(void* fileHandle)
    : descriptor_(static_cast<int>(reinterpret_cast<std::intptr_t>(fileHandle))),
      size_(SizeOf(descriptor_)) {}

std::uint64_t CFileDataReadStream::GetSize() {
    return size_;
}

bool CFileDataReadStream::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (offset > size_ || size_ - offset < size)
        return false;
    auto* target = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = pread(descriptor_, target, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file ended before the size measured at construction, for
        // instance because it was truncated since.
        if (got <= 0)
            return false;
        target += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace loom::access
