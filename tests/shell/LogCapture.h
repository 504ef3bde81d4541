/*
 * Swaps a memory sink into the logger factory and turns its records into UTF-8 lines that compare
 * directly with an ExpectedLog.
 */
#pragma once

#include <meridol/LogSinks.h>
#include <meridol/LoggerFactory.h>

#include <memory>
#include <vector>

#include "tests/shell/RegistryLog.h"

namespace kasys::test {

// Directs every host logger into memory while it lives.
class LogCapture {
public:
    LogCapture() { meridol::framework::LoggerFactory::setSink(sink_); }
    // Sets no sink instead of restoring an earlier one, so captures must not be nested.
    ~LogCapture() { meridol::framework::LoggerFactory::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A snapshot: later records need another call.
    std::vector<LogLine> Lines() const {
        std::vector<LogLine> lines;
        for (const meridol::framework::LogRecord& record : sink_->records()) {
            lines.push_back({record.logger.ToUtf8(), record.level, record.message.ToUtf8()});
        }
        return lines;
    }

private:
    std::shared_ptr<meridol::framework::MemoryLogSink> sink_ =
        std::make_shared<meridol::framework::MemoryLogSink>();
};

}  // namespace kasys::test
