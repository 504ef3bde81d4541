/*
 * Loads a regular file whole, together with the status taken when it was opened, and can later
 * load it again to see whether it is still in that state. Read gets the descriptor and status from
 * CRegularFile and the bytes through ReadAll; Reread repeats Read on the kept path and hands over
 * the new bytes only if SameState accepts the new status.
 */
#include "FileSnapshot.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "loom/commkit/RegularFile.h"

namespace loom::access {
namespace {

std::string SystemError(const char* what, int error) {
    return std::string(what) + ": " + std::generic_category().message(error);
}

// Reads up to `size` bytes; false on a read error (errno set).
bool ReadAll(int fd, char* data, std::size_t size, std::size_t& done) {
    done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        // A signal came before any byte was read, so the same read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;  // the file shrank meanwhile
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::optional<FileSnapshot> FileSnapshot::Read(const CString& path, std::string& error) {
    const loom::commkit::CRegularFile file(path);
    if (!file.IsOpen()) {
        error = file.GetError().ToUtf8();
        return std::nullopt;
    }
    // The size seen at opening bounds the read, so bytes appended since are left out.
    ByteBuffer bytes(static_cast<std::size_t>(file.GetStatus().st_size));
    std::size_t done = 0;
    if (!ReadAll(file.GetDescriptor(), bytes.data(), bytes.capacity(), done)) {
        error = SystemError("cannot read the file", errno);
        return std::nullopt;
    }
    bytes.Resize(done);
    return FileSnapshot(path, file.GetStatus(), std::move(bytes));
}

std::optional<ByteBuffer> FileSnapshot::Reread() const {
    std::string ignored;
    std::optional<FileSnapshot> again = Read(path_, ignored);
    if (!again || !SameState(again->status_))
        return std::nullopt;
    return std::move(again->bytes_);
}

// Device and inode reveal another file renamed onto the path, even with equal size and time.
bool FileSnapshot::SameState(const struct stat& status) const {
    return status.st_dev == status_.st_dev && status.st_ino == status_.st_ino &&
           status.st_size == status_.st_size && status.st_mtim.tv_sec == status_.st_mtim.tv_sec &&
           status.st_mtim.tv_nsec == status_.st_mtim.tv_nsec;
}

}  // namespace loom::access
