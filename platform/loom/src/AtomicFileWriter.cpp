#include "loom/commkit/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "loom/commkit/FileToolkit.h"

namespace loom::commkit {
namespace {

constexpr mode_t kNewFileMode = 0644;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

CAtomicFileWriter::CAtomicFileWriter(const CString& path)
    : target_(CFileToolkit::ToSystemPath(path)), temporary_(target_ + ".tmpXXXXXX") {
    std::vector<char> name(temporary_.begin(), temporary_.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        Fail("cannot create a temporary file beside it", errno);
        return;
    }
    temporary_.assign(name.data());
}

CAtomicFileWriter::~CAtomicFileWriter() {
    Discard();
}

void CAtomicFileWriter::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (!failed_ && size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Fail("cannot write the temporary file", written < 0 ? errno : ENOSPC);
            break;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

bool CAtomicFileWriter::Commit() {
    if (!IsOpen())
        return false;
    if (!failed_ && SetMode() && ::fsync(fd_) != 0)
        Fail("cannot flush the temporary file to disk", errno);
    if (::close(fd_) != 0 && !failed_)
        Fail("cannot close the temporary file", errno);
    fd_ = -1;
    if (!failed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("cannot replace it with the temporary file", errno);
    if (failed_) {
        ::unlink(temporary_.c_str());
        return false;
    }
    SyncFolder();
    return true;
}

void CAtomicFileWriter::Fail(const std::string& what, int error) {
    failed_ = true;
    errorPath_ = CString::FromUtf8(target_);
    error_ = CString::FromUtf8(what + ": " + std::generic_category().message(error));
}

void CAtomicFileWriter::Discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

bool CAtomicFileWriter::SetMode() {
    struct stat existing {};
    const mode_t mode =
        ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
    if (::fchmod(fd_, mode) == 0)
        return true;
    Fail("cannot set the permissions of the temporary file", errno);
    return false;
}

// Makes the rename itself durable; a folder that cannot be synced does not
// undo a save that has already replaced the file.
void CAtomicFileWriter::SyncFolder() const {
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

}  // namespace loom::commkit
