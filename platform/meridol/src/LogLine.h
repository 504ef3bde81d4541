#pragma once

#include <atl/CString.h>

#include <cstdio>
#include <string>

namespace meridol::framework {

// The text line the stream sinks write: "<logger>\t<level>\t<message>\n", UTF-8.
std::string FormatLogLine(const CString& logger, int level, const CString& message);

// Writes `line` to `stream` and flushes it. Keeps in `error`, if it is still
// empty, why the line could not be written whole.
void WriteLogLine(std::FILE* stream, const std::string& line, CString& error);

}  // namespace meridol::framework
