/*
 * Opens a regular file, notes its size once and reads ranges of it by offset. Failures become
 * exceptions that start with the path.
 */
#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <meridol/MeridolException.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace meridol::framework {

ReadOnlyFile::ReadOnlyFile(const CString& path)
    : path_(path),
      // No open waits: a named pipe is opened at once and refused below.
      descriptor_(::open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    // The destructor does not run when the constructor throws, so each later failure here closes
    // the descriptor itself.
    if (descriptor_ < 0)
        FailWithErrno(u"cannot open");
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        // close may change errno, which FailWithErrno reads for the reason.
        const int error = errno;
        ::close(descriptor_);
        errno = error;
        FailWithErrno(u"cannot read the file size");
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw MeridolException(path_ + u": not a regular file");
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(descriptor_);
}

std::vector<unsigned char> ReadOnlyFile::Read(std::uint64_t offset, std::uint64_t size) const {
    std::vector<unsigned char> bytes(size);
    std::uint64_t done = 0;
    while (done < size) {
        // pread may return less than asked: after 60 of 100 bytes the next call asks for 40 at
        // offset + 60. It does not move the file position, so calls to Read do not disturb each
        // other.
        const ssize_t got = ::pread(descriptor_, bytes.data() + done, size - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FailWithErrno(u"cannot read");
        if (got == 0)
            throw MeridolException(path_ + u": file shrank while being read");
        done += static_cast<std::uint64_t>(got);
    }
    return bytes;
}

void ReadOnlyFile::FailWithErrno(const char16_t* what) const {
    throw MeridolException(path_ + u": " + what + u": " + CString::FromUtf8(std::strerror(errno)));
}

}  // namespace meridol::framework
