#pragma once

#include <atl/CString.h>
#include <meridol/LoggerFactory.h>

#include <memory>
#include <mutex>

namespace meridol::framework {

// Hands every logger's messages to the sink of the moment. A message being
// written keeps its sink alive, so a sink may be replaced at any time.
class LogDispatcher {
public:
    void SetSink(std::shared_ptr<LogSink> sink);
    // Drops the message when no sink is set.
    void Dispatch(const CString& logger, int level, const CString& message);

private:
    std::shared_ptr<LogSink> CurrentSink();

    std::mutex lock_;
    std::shared_ptr<LogSink> sink_;
};

}  // namespace meridol::framework
