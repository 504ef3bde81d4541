#pragma once

#include <atl/CString.h>

#include <vector>

struct PathOverride {
    CString key;
    CString path;  // resolved against the file's folder
};

// The overrides of a `key=path` file (UTF-8, byte-order mark allowed, LF or
// CR LF line ends). False, with `error` naming the file and the line, when the
// file cannot be read or a line is malformed.
bool ReadPathOverrides(const CString& file, std::vector<PathOverride>& overrides, CString& error);
