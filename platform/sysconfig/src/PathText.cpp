/*
 * Works on the characters of path texts alone and never asks the file system whether a path
 * exists.
 */
#include "PathText.h"

namespace {

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

}  // namespace

bool EndsWithSeparator(const CString& path) {
    return !path.IsEmpty() && IsSeparator(path[path.GetLength() - 1]);
}

CString JoinPath(const CString& folder, const CString& relative) {
    if (folder.IsEmpty())
        return relative;
    return EndsWithSeparator(folder) ? folder + relative : folder + u"/" + relative;
}

CString ResolveAgainst(const CString& folder, const CString& path) {
    if (path.IsEmpty() || IsSeparator(path[0]))
        return path;
    return JoinPath(folder, path);
}

CString FolderOf(const CString& file) {
    for (int i = file.GetLength() - 1; i >= 0; --i) {
        // A separator at index 0 is the root folder itself and is kept: /a.txt gives /, while
        // /x/a.txt gives /x.
        if (IsSeparator(file[i]))
            return file.Left(i == 0 ? 1 : i);
    }
    return {};
}
