#pragma once

#include <atl/CString.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "ByteBuffer.h"

namespace loom::access {

// The whole content of a regular file, read at one moment, and what identifies
// that state of the file (device, inode, size, modification time), so that the
// file can be read again later and found unchanged or not.
class FileSnapshot {
public:
    // Reads the file at `path` (as the library takes paths). On failure
    // `error` says why.
    static std::optional<FileSnapshot> Read(const CString& path, std::string& error);

    ByteBuffer& bytes() { return bytes_; }
    // The same file read again, or nothing when it is gone or has changed.
    std::optional<ByteBuffer> Reread() const;

private:
    FileSnapshot(CString path, const struct stat& status, ByteBuffer bytes)
        : path_(std::move(path)), status_(status), bytes_(std::move(bytes)) {}
    bool SameState(const struct stat& status) const;

    CString path_;
    struct stat status_;
    ByteBuffer bytes_;
};

}  // namespace loom::access
