#include "LogDispatcher.h"

#include <utility>

namespace meridol::framework {

void LogDispatcher::SetSink(std::shared_ptr<LogSink> sink) {
    std::unique_lock guard(lock_);
    sink_.swap(sink);
    guard.unlock();
    // `sink` now holds the replaced one, released outside the lock.
}

void LogDispatcher::Dispatch(const CString& logger, int level, const CString& message) {
    if (const std::shared_ptr<LogSink> sink = CurrentSink())
        sink->write(logger, level, message);
}

std::shared_ptr<LogSink> LogDispatcher::CurrentSink() {
    std::lock_guard guard(lock_);
    return sink_;
}

}  // namespace meridol::framework
