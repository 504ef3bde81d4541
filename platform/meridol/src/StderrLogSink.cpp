/*
 * Writes each log message to stderr as one formatted line; the formatting is done before the lock,
 * which covers only the write.
 */
#include <meridol/StderrLogSink.h>

#include <cstdio>

#include "LogLine.h"

namespace meridol::framework {

void StderrLogSink::write(const CString& logger, int level, const CString& message) {
    const std::string line = FormatLogLine(logger, level, message);
    std::lock_guard guard(lock_);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace meridol::framework
