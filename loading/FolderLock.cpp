#include "loading/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <loom/commkit/FileToolkit.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace kasys::loading {

FolderLock::FolderLock(const CString& file) {
    // The folder of the file that a link leads to: processes that reach one
    // file through different links take one lock.
    const std::filesystem::path system = loom::commkit::CFileToolkit::ToSystemPath(file);
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(system, error);
    std::filesystem::path folder = (error ? system : resolved).parent_path();
    if (folder.empty())
        folder = ".";
    descriptor_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0)
        return;
    while (flock(descriptor_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(descriptor_);
            descriptor_ = -1;
            return;
        }
    }
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0)
        close(descriptor_);  // releases the lock
}

}  // namespace kasys::loading
