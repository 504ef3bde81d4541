/*
 * Collects log records in memory, with one lock around every access; records() returns a copy that
 * later writes and clear() leave unchanged.
 */
#include <meridol/MemoryLogSink.h>

namespace meridol::framework {

void MemoryLogSink::write(const CString& logger, int level, const CString& message) {
    std::lock_guard guard(lock_);
    records_.push_back(LogRecord{logger, level, message});
}

std::vector<LogRecord> MemoryLogSink::records() const {
    std::lock_guard guard(lock_);
    return records_;
}

void MemoryLogSink::clear() {
    std::lock_guard guard(lock_);
    records_.clear();
}

}  // namespace meridol::framework
