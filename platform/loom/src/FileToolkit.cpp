/*
 * Checks for files and creates folders, after ToSystemPath has turned each path into UTF-8 with
 * forward slashes.
 */
#include "loom/commkit/FileToolkit.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace loom::commkit {

bool CFileToolkit::FileExist(CString path) {
    struct stat status {};
    return !path.IsEmpty() && ::stat(ToSystemPath(path).c_str(), &status) == 0;
}

// Creates the folders above the path, not its last part: "a\b\c.xml" gives a/b.
bool CFileToolkit::CreateDirectoryW(CString path) {
    const std::filesystem::path folder = std::filesystem::path(ToSystemPath(path)).parent_path();
    if (folder.empty())
        return true;  // a bare file name: its folder is the current one
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // This check decides the result, so folders that existed already count as success.
    return std::filesystem::is_directory(folder, error);
}

std::string CFileToolkit::ToSystemPath(const CString& path) {
    CString system = path;
    system.Replace(u"\\", u"/");
    return system.ToUtf8();
}

}  // namespace loom::commkit
