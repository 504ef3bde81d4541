#pragma once

#include <atl/CString.h>

#include <string>

namespace kasys::tool {

// A path as the program's messages show it: as the file system sees it, in
// the operating system's form (UTF-8, "/" as separator), with runs of
// separators (a folder ending in one, joined to a name starting with one)
// written once.
std::string ShownPath(const CString& path);

}  // namespace kasys::tool
