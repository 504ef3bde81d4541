#pragma once

#include <meridol/LoggerFactory.h>
#include <meridol/MemoryLogSink.h>

#include <memory>
#include <string>
#include <vector>

namespace meridol_test {

// Directs every logger to a memory sink for the life of the object.
class LogCapture {
public:
    LogCapture() { meridol::framework::LoggerFactory::setSink(sink_); }
    ~LogCapture() { meridol::framework::LoggerFactory::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    meridol::framework::MemoryLogSink& sink() { return *sink_; }

    // The messages of logger `name`, in order.
    std::vector<std::u16string> Messages(const char16_t* name) const {
        std::vector<std::u16string> messages;
        for (const meridol::framework::LogRecord& record : sink_->records()) {
            if (record.logger == name)
                messages.push_back(record.message.str());
        }
        return messages;
    }

private:
    std::shared_ptr<meridol::framework::MemoryLogSink> sink_ =
        std::make_shared<meridol::framework::MemoryLogSink>();
};

}  // namespace meridol_test
