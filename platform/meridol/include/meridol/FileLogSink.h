#pragma once

#include <atl/CString.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "meridol/Export.h"
#include "meridol/LoggerFactory.h"

namespace meridol::framework {

// Appends each message to a file as one line: logger name, tab, level, tab,
// message (UTF-8), newline. Every line is flushed as it is written.
class MERIDOL_API FileLogSink : public LogSink {
public:
    // Opens `path` for appending, creating the file if needed; throws
    // MeridolException naming the file when it cannot be opened.
    explicit FileLogSink(const CString& path);
    void write(const CString& logger, int level, const CString& message) override;
    CString writeError() const override;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    mutable std::mutex lock_;
    CString writeError_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace meridol::framework
