#include <meridol/StderrLogSink.h>

#include <cstdio>

#include "LogLine.h"

namespace meridol::framework {

void StderrLogSink::write(const CString& logger, int level, const CString& message) {
    const std::string line = FormatLogLine(logger, level, message);
    std::lock_guard guard(lock_);
    WriteLogLine(stderr, line, writeError_);
}

CString StderrLogSink::writeError() const {
    std::lock_guard guard(lock_);
    return writeError_;
}

}  // namespace meridol::framework
