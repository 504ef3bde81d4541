#pragma once

#include <atl/CString.h>

// Path texts of the configuration table. Both '/' and '\' separate folders.

bool EndsWithSeparator(const CString& path);
// `folder` and `relative` joined by one separator; `relative` alone when
// `folder` is empty.
CString JoinPath(const CString& folder, const CString& relative);
// `path` unchanged when it is empty or absolute, else joined to `folder`.
CString ResolveAgainst(const CString& folder, const CString& path);
// The folder part of a file path (without its last separator); empty when
// the path names no folder.
CString FolderOf(const CString& file);
