#pragma once

#include <mutex>

#include "loom/Export.h"

namespace loom::commkit {

// A lock. It may be taken again by the thread that holds it.
class LOOM_API CCriticalSectionHandle {
public:
    CCriticalSectionHandle() = default;
    CCriticalSectionHandle(const CCriticalSectionHandle&) = delete;
    CCriticalSectionHandle& operator=(const CCriticalSectionHandle&) = delete;

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

// Takes the lock in its constructor and releases it in its destructor.
class LOOM_API CCriticalSectionSync {
public:
    explicit CCriticalSectionSync(CCriticalSectionHandle& handle) : handle_(handle) { handle_.Lock(); }
    ~CCriticalSectionSync() { handle_.Unlock(); }
    CCriticalSectionSync(const CCriticalSectionSync&) = delete;
    CCriticalSectionSync& operator=(const CCriticalSectionSync&) = delete;

private:
    CCriticalSectionHandle& handle_;
};

}  // namespace loom::commkit
