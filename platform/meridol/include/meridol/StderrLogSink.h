#pragma once

#include <atl/CString.h>

#include <mutex>

#include "meridol/Export.h"
#include "meridol/LoggerFactory.h"

namespace meridol::framework {

// Writes each message to standard error as one line: logger name, tab,
// level, tab, message (UTF-8), newline.
class MERIDOL_API StderrLogSink : public LogSink {
public:
    void write(const CString& logger, int level, const CString& message) override;
    CString writeError() const override;

private:
    mutable std::mutex lock_;
    CString writeError_;
};

}  // namespace meridol::framework
