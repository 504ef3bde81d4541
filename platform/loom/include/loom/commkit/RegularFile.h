#pragma once

#include <atl/CString.h>
#include <sys/stat.h>

#include <string>

#include "loom/Export.h"

namespace loom::commkit {

// A regular file opened for reading, closed on destruction. Opening never
// waits: a named pipe, a device, a socket or a folder at the path is refused
// at once, before anything is read from it.
class LOOM_API CRegularFile {
public:
    // `path` as the library takes paths: UTF-16, "\" or "/" as separator.
    explicit CRegularFile(const CString& path);
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The POSIX descriptor, -1 when the file could not be opened.
    int GetDescriptor() const { return fd_; }
    // The descriptor as the handle that CFileDataReadStream takes.
    void* GetHandle() const;
    // Appends what is left of the file to `bytes`; false when it is not open
    // or a read fails (GetError says why).
    bool ReadAll(std::string& bytes);
    // The file's status as it was opened (device, inode, size, times).
    const struct stat& GetStatus() const { return status_; }
    // Why the file could not be opened: "not a regular file", or e.g.
    // "cannot open the file: No such file or directory".
    const CString& GetError() const { return error_; }

private:
    void Fail(const char* what, int error);
    void Fail(const char* reason);

    int fd_ = -1;
    struct stat status_ {};
    CString error_;
};

}  // namespace loom::commkit
