#include <meridol/FileLogSink.h>
#include <meridol/MeridolException.h>

#include <cerrno>
#include <cstring>

#include "LogLine.h"

namespace meridol::framework {

FileLogSink::FileLogSink(const CString& path) : file_(std::fopen(path.ToUtf8().c_str(), "ab")) {
    if (!file_) {
        throw MeridolException(path + u": cannot open the log file: " +
                               CString::FromUtf8(std::strerror(errno)));
    }
}

void FileLogSink::write(const CString& logger, int level, const CString& message) {
    const std::string line = FormatLogLine(logger, level, message);
    std::lock_guard guard(lock_);
    WriteLogLine(file_.get(), line, writeError_);
}

CString FileLogSink::writeError() const {
    std::lock_guard guard(lock_);
    return writeError_;
}

}  // namespace meridol::framework
