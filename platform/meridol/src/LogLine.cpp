#include "LogLine.h"

#include <cerrno>
#include <cstring>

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

void WriteLogLine(std::FILE* stream, const std::string& line, CString& error) {
    errno = 0;
    const bool written =
        std::fwrite(line.data(), 1, line.size(), stream) == line.size() && std::fflush(stream) == 0;
    if (!written && error.IsEmpty())
        error = CString::FromUtf8(errno ? std::strerror(errno) : "output error");
}

}  // namespace meridol::framework
