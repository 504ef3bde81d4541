#pragma once

#include <cstdint>

#include "loom/Export.h"
#include "loom/access/IRandomReadStream.h"

namespace loom::access {

// A random-read stream over an open file.
//
// `fileHandle` is the POSIX file descriptor, cast to a pointer:
//     CFileDataReadStream stream(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
// The stream borrows the descriptor; the caller closes it after the stream is
// destroyed. The file's size is taken once, on construction.
class LOOM_API CFileDataReadStream : public IRandomReadStream {
public:
    explicit CFileDataReadStream(void* fileHandle);
    CFileDataReadStream(const CFileDataReadStream&) = delete;
    CFileDataReadStream& operator=(const CFileDataReadStream&) = delete;

    // 0 when the descriptor does not name a file whose size can be taken.
    std::uint64_t GetSize() override;
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;

private:
    int descriptor_;
    std::uint64_t size_;
};

}  // namespace loom::access
