/*
 * Converts the path with ToSystemPath first, then drops each "/" that follows another, so
 * "/a//b///c" is shown as "/a/b/c".
 */
#include "tools/kasysconfig/program/ShownPath.h"

#include <loom/commkit/FileToolkit.h>

namespace kasys::tool {

std::string ShownPath(const CString& path) {
    const std::string system = loom::commkit::CFileToolkit::ToSystemPath(path);
    std::string shown;
    shown.reserve(system.size());
    for (const char c : system) {
        if (c == '/' && !shown.empty() && shown.back() == '/')
            continue;
        shown += c;
    }
    return shown;
}

}  // namespace kasys::tool
