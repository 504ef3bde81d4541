#include "loom/commkit/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "loom/commkit/FileToolkit.h"

namespace loom::commkit {
namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kMostLinks = 40;  // as the system follows at most
// A temporary file is the target's name, this mark and as many letters or
// digits as mkostemp puts in place of its "XXXXXX".
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::string_view kUniquePart = "XXXXXX";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The text of the symbolic link at `path`, or nothing (errno set).
std::optional<std::string> ReadLink(const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// What `path` finally names after its symbolic links (a missing file is its
// own target), or nothing with errno set (ELOOP for a loop).
std::optional<std::string> FinalTarget(std::string path) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::optional<std::string> link = ReadLink(path);
        if (!link)
            return std::nullopt;
        path = link->starts_with('/') ? *link : FolderOf(path) + "/" + *link;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Whether the caller may write the file or folder. The system lets the
// superuser write anything; a file or folder without any write permission bit
// is read-only for the superuser too.
bool MayWrite(const std::string& path, const struct stat& status) {
    if (::geteuid() == 0)
        return (status.st_mode & kAnyWrite) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether `name` is one that a writer of the file named `target` gives its
// temporary file.
bool IsTemporaryName(std::string_view name, std::string_view target) {
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(kTemporaryMark))
        return false;
    const std::string_view unique = name.substr(target.size() + kTemporaryMark.size());
    return unique.size() == kUniquePart.size() &&
           std::all_of(unique.begin(), unique.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

}  // namespace

CAtomicFileWriter::CAtomicFileWriter(const CString& path) : targetText_(path) {
    std::optional<std::string> target = FinalTarget(CFileToolkit::ToSystemPath(path));
    if (!target) {
        Fail("cannot follow its symbolic links", errno);
        return;
    }
    target_ = std::move(*target);
    targetText_ = CString::FromUtf8(target_);
    if (Refused())
        return;
    temporary_ = target_ + std::string(kTemporaryMark) + std::string(kUniquePart);
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0)
        Fail("cannot create a temporary file beside it", errno);
}

void CAtomicFileWriter::RemoveStaleTemporaryFiles(const CString& path) {
    const std::optional<std::string> target = FinalTarget(CFileToolkit::ToSystemPath(path));
    if (!target)
        return;
    const std::string folder = FolderOf(*target);
    const std::string name = target->substr(target->find_last_of('/') + 1);
    // A folder that cannot be read, wholly or past some entry, leaves the rest:
    // nothing here may throw out of a save.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string entryName = entry->path().filename().string();
        std::error_code entryError;
        if (IsTemporaryName(entryName, name) && entry->is_regular_file(entryError) &&
            !entry->is_symlink(entryError))
            ::unlink((folder + "/" + entryName).c_str());
    }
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
        written_ += static_cast<std::size_t>(written);
    }
    if (written_ - writtenBack_ >= kWriteBackStep)
        StartWriteBack();
}

// Asks the system to start writing what is written so far, without waiting
// for it; Commit() still flushes it all.
void CAtomicFileWriter::StartWriteBack() {
    ::sync_file_range(fd_, static_cast<off_t>(writtenBack_),
                      static_cast<off_t>(written_ - writtenBack_), SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
}

bool CAtomicFileWriter::Commit() {
    if (!IsOpen())
        return false;
    if (!failed_ && SetOwnerAndMode() && ::fsync(fd_) != 0)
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

// A target that is there must be a regular file that the caller may write,
// and its folder one that the caller may write; a rename would otherwise
// replace a folder, a named pipe or a device, or a file that is read-only.
bool CAtomicFileWriter::Refused() {
    struct stat status {};
    if (::stat(target_.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            Fail("not a regular file");
            return true;
        }
        if (!MayWrite(target_, status)) {
            Fail("no permission to write it", EACCES);
            return true;
        }
    }
    const std::string folder = FolderOf(target_);
    if (::stat(folder.c_str(), &status) == 0 && !MayWrite(folder, status)) {
        Fail("cannot create a temporary file beside it", EACCES);
        return true;
    }
    return false;
}

void CAtomicFileWriter::Fail(const std::string& reason) {
    failed_ = true;
    error_ = CString::FromUtf8(reason);
}

void CAtomicFileWriter::Fail(const std::string& what, int error) {
    Fail(what + ": " + std::generic_category().message(error));
}

void CAtomicFileWriter::Discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

// The owner first, since changing it may clear the set-user-ID and
// set-group-ID bits that the mode then sets again.
bool CAtomicFileWriter::SetOwnerAndMode() {
    struct stat existing {};
    const bool replacing = ::stat(target_.c_str(), &existing) == 0;
    if (replacing)
        KeepOwner(existing);
    const mode_t mode = replacing ? (existing.st_mode & 07777) : kNewFileMode;
    if (::fchmod(fd_, mode) == 0)
        return true;
    Fail("cannot set the permissions of the temporary file", errno);
    return false;
}

// The owner and group of the replaced file, as far as the caller may give
// them: a user who is not the superuser may give a file only a group that the
// user is in, and no other owner. What the caller may not give stays the
// caller's (or the folder's group); the save goes on, as editors do.
void CAtomicFileWriter::KeepOwner(const struct stat& existing) const {
    struct stat made {};
    if (::fstat(fd_, &made) == 0 && made.st_uid == existing.st_uid &&
        made.st_gid == existing.st_gid)
        return;
    if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        // Not even the group: the file stays as the caller made it.
    }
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
