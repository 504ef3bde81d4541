#pragma once

#include <atl/CString.h>

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "loom/Export.h"

namespace loom::commkit {

// Writes a file so that readers see either the old content or the whole new
// one: the bytes go to a temporary file "<target>.tmpXXXXXX" in the target's
// folder, which is flushed to disk (fsync) and renamed over the target. The
// replaced file keeps its permission bits, and its owner and group as far as
// the caller may give them (the superuser: both; another user: a group the
// user is in); a new one gets 0644 and the caller's. Until Commit()
// succeeds the target is untouched, and the temporary file is removed on every
// failure and when the writer is destroyed uncommitted.
//
// A path that is a symbolic link writes the file that the link finally names
// (the link stays). A target that is not a regular file, or that the caller
// may not write, is refused before anything is created; so is a folder that
// the caller may not write. The superuser, whom the system lets write
// anything, is refused too where no write permission bit is set at all.
class LOOM_API CAtomicFileWriter {
public:
    // `path` as the library takes paths: UTF-16, "\" or "/" as separator.
    explicit CAtomicFileWriter(const CString& path);

    // Removes the temporary files of `path` (of the file its links finally
    // name) that writers left behind when they were killed before they could
    // remove them: regular files named "<target>.tmp" and six letters or
    // digits, nothing else. Call it only while no other writer of that file
    // can be at work, under a lock that every writer of it takes.
    static void RemoveStaleTemporaryFiles(const CString& path);
    ~CAtomicFileWriter();
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // False when the target is refused or the temporary file could not be made.
    bool IsOpen() const { return fd_ >= 0; }
    // Appends bytes; a failure is remembered and makes Commit() fail. Each
    // kWriteBackStep bytes written are handed to the disk at once, so that
    // Commit() has little left to wait for.
    void Write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target; true on success.
    bool Commit();

    // The file written or to be written: the final target of a link (as far
    // as it could be followed), otherwise the path itself.
    const CString& GetTarget() const { return targetText_; }
    // After a failure, what went wrong, e.g. "cannot create a temporary file
    // beside it: Permission denied"; empty otherwise.
    const CString& GetError() const { return error_; }

private:
    static constexpr std::size_t kWriteBackStep = std::size_t{8} << 20;

    bool Refused();
    void StartWriteBack();
    void Fail(const std::string& reason);
    void Fail(const std::string& what, int error);
    void Discard();
    bool SetOwnerAndMode();
    void KeepOwner(const struct stat& existing) const;
    void SyncFolder() const;

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
    std::size_t written_ = 0;
    std::size_t writtenBack_ = 0;  // the bytes handed to the disk so far
    CString targetText_;
    CString error_;
};

}  // namespace loom::commkit
