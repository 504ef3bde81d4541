#pragma once

// An exclusive lock that processes take on a folder (flock on the folder
// itself, so that no lock file is left beside the configuration files) for a
// read-modify-write of a file in it. Released when it goes.

#include <atl/CString.h>

namespace kasys::loading {

class FolderLock {
public:
    // Waits for the lock of the folder that holds `file` (the file a link
    // leads to); holds none when the folder cannot be opened (a write there
    // fails on its own).
    explicit FolderLock(const CString& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace kasys::loading
