#pragma once

#include <atl/CString.h>

#include <string>

namespace meridol::framework {

// The text line the stream sinks write: "<logger>\t<level>\t<message>\n", UTF-8.
std::string FormatLogLine(const CString& logger, int level, const CString& message);

}  // namespace meridol::framework
