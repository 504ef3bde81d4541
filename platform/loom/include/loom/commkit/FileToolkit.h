#pragma once

#include <atl/CString.h>

#include <string>

#include "loom/Export.h"

namespace loom::commkit {

// File operations. Paths are UTF-16 with "\" or "/" as separator; they are
// turned into UTF-8 with "/" before any call into the operating system.
class LOOM_API CFileToolkit {
public:
    // True when `path` names an existing file or folder.
    static bool FileExist(CString path);
    // Given a file's full path, creates the missing folders above it; nothing
    // is created at the path itself. True when the folder exists afterwards.
    static bool CreateDirectoryW(CString path);
    // The operating-system form of a path: UTF-8, "\" turned into "/".
    static std::string ToSystemPath(const CString& path);
};

}  // namespace loom::commkit
