/*
 * Opens a path read-only, keeps the descriptor only if it is a regular file, and appends the
 * contents to a caller's string on request. fd_ carries the state: a descriptor while the file can
 * be read, -1 after a failure, whose reason is then in error_.
 */
#include "loom/commkit/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "loom/commkit/FileToolkit.h"

namespace loom::commkit {

// O_NONBLOCK keeps open() from waiting for the writer of a named pipe (or for
// a device); the descriptor blocks again once it is known to be a file.
CRegularFile::CRegularFile(const CString& path) {
    const std::string system = CFileToolkit::ToSystemPath(path);
    fd_ = ::open(system.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        Fail("cannot open the file", errno);
        return;
    }
    if (::fstat(fd_, &status_) != 0) {
        Fail("cannot read the file's status", errno);
        return;
    }
    if (!S_ISREG(status_.st_mode)) {
        Fail("not a regular file");
        return;
    }
    // The flags are read first because F_SETFL sets them as a whole, and only O_NONBLOCK is to go.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail("cannot set up the file for reading", errno);
}

CRegularFile::~CRegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void* CRegularFile::GetHandle() const {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd_));
}

// Appends to `bytes` without clearing it; after a failed read, the part already read stays there.
bool CRegularFile::ReadAll(std::string& bytes) {
    if (fd_ < 0)
        return false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR) {
            Fail("cannot read the file", errno);
            return false;
        }
    }
}

void CRegularFile::Fail(const char* what, int error) {
    Fail((std::string(what) + ": " + std::generic_category().message(error)).c_str());
}

// The descriptor is closed here, so later reads return false at once and the destructor has
// nothing left to close.
void CRegularFile::Fail(const char* reason) {
    error_ = CString::FromUtf8(reason);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

}  // namespace loom::commkit
