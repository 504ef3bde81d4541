#pragma once

#include <atl/CString.h>

#include <mutex>
#include <vector>

#include "meridol/Export.h"
#include "meridol/LoggerFactory.h"

namespace meridol::framework {

// One captured message.
struct LogRecord {
    CString logger;
    int level = 0;
    CString message;

    friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

// Keeps every message in memory, in the order written; for tests.
class MERIDOL_API MemoryLogSink : public LogSink {
public:
    void write(const CString& logger, int level, const CString& message) override;
    // A copy of the messages captured so far.
    std::vector<LogRecord> records() const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<LogRecord> records_;
};

}  // namespace meridol::framework
