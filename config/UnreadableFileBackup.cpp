/*
 * Keeps a copy of a file in two steps: Of takes its bytes and permission bits into memory, and
 * Write later puts them on disk under a backup name. A read failure in Of is carried along and
 * makes Write refuse while the file is still there. Create reports through errno, by which Write
 * chooses between trying the next name and giving up.
 */
#include "config/UnreadableFileBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <loom/commkit/FileToolkit.h>
#include <loom/commkit/RegularFile.h>

#include <cerrno>
#include <cstring>

namespace kasys::config {
namespace {

constexpr mode_t kPermissionBits = 07777;

bool IsRegularFile(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR)
            return false;
        // A short write only advances the position: 10 bytes taken as 6 and then 4 need two calls.
        if (written > 0)
            done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::optional<UnreadableFileBackup> UnreadableFileBackup::Of(const CString& path) {
    const std::string file = loom::commkit::CFileToolkit::ToSystemPath(path);
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    UnreadableFileBackup backup(file, status.st_mode & kPermissionBits);
    loom::commkit::CRegularFile in(path);
    if (!in.ReadAll(backup.bytes_))
        backup.readError_ = in.GetError().ToUtf8();
    return backup;
}

std::optional<std::string> UnreadableFileBackup::Write() const {
    if (!readError_.empty()) {
        if (!IsRegularFile(file_))
            return std::nullopt;  // gone since: the write replaces nothing
        return "the file cannot be read and cannot be kept as " + NameOf(0) + " (" + readError_ +
               "): it is not replaced";
    }
    for (int number = 0;; ++number) {
        const std::string name = NameOf(number);
        // If ".bak" holds other bytes, Create fails with EEXIST and the loop goes on to ".bak.1".
        if (Holds(name) || Create(name))
            return std::nullopt;
        if (errno != EEXIST)
            return "the file cannot be read and cannot be kept as " + name + " (" +
                   std::strerror(errno) + "): it is not replaced";
    }
}

std::string UnreadableFileBackup::NameOf(int number) const {
    return file_ + ".bak" + (number == 0 ? std::string() : "." + std::to_string(number));
}

bool UnreadableFileBackup::Holds(const std::string& name) const {
    loom::commkit::CRegularFile in(CString::FromUtf8(name));
    std::string held;
    return in.ReadAll(held) && held == bytes_;
}

bool UnreadableFileBackup::Create(const std::string& name) const {
    // O_EXCL makes the existence test and the creation one step, so a file that appears after
    // Holds looked is not overwritten.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_);
    if (fd < 0)
        return false;
    // The umask may have cleared bits of the mode given to open, so fchmod sets them again.
    bool written = ::fchmod(fd, mode_) == 0 && WriteAll(fd, bytes_) && ::fsync(fd) == 0;
    // The close stands first in the condition so that it runs even when writing failed.
    written = ::close(fd) == 0 && written;
    if (written)
        return true;
    // The unlink can change errno, which Write still needs.
    const int error = errno;
    ::unlink(name.c_str());
    errno = error;
    return false;
}

}  // namespace kasys::config
