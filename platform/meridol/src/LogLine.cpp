/*
 * Builds one log line; tabs and newlines inside the name or message are copied unchanged.
 */
#include "LogLine.h"

namespace meridol::framework {

std::string FormatLogLine(const CString& logger, int level, const CString& message) {
    std::string line = logger.ToUtf8();
    line += '\t';
    line += std::to_string(level);
    line += '\t';
    line += message.ToUtf8();
    line += '\n';
    return line;
}

}  // namespace meridol::framework
