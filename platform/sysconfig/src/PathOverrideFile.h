#pragma once

#include <atl/CString.h>

#include <vector>

struct PathOverride {
    CString key;
    CString path;  // resolved against the file's folder
    int line;      // 1-based
};

// The overrides of a `key=path` file (UTF-8, byte-order mark allowed, LF,
// CR LF or CR line ends). False, with `error` naming the file and the line,
// when the file is not a regular file, cannot be read, is UTF-16, or a line
// is malformed or its path holds a NUL.
bool ReadPathOverrides(const CString& file, std::vector<PathOverride>& overrides, CString& error);

// "<file>: line N: ", the start of a message about a line of the file.
CString OverrideLinePrefix(const CString& file, int line);
// `text` for a message: control characters are written as \xNN (\u00NN for
// those beyond ASCII), so that nothing of the file reaches a terminal raw.
CString PrintableText(const CString& text);
