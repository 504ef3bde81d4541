#pragma once

#include <atomic>

#include "meridol/Export.h"

namespace meridol::framework {

// Root of every framework object. It carries the reference count and the
// ownership flag that loom::share_ptr works with: an object becomes owned by
// reference counting when the first share_ptr is made from its plain pointer,
// and is destroyed through its virtual destructor when the count drops to 0.
class MERIDOL_API IObject {
public:
    IObject() = default;
    IObject(const IObject&) : IObject() {}
    IObject& operator=(const IObject&) { return *this; }
    virtual ~IObject() = default;

    // Interlocked; return the count after the change.
    long AddReference() noexcept { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
    long ReleaseReference() noexcept {
        return references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    long GetReferenceCount() const noexcept { return references_.load(std::memory_order_acquire); }

    void MarkOwnedByReferences() noexcept { owned_.store(true, std::memory_order_release); }
    bool IsOwnedByReferences() const noexcept { return owned_.load(std::memory_order_acquire); }

private:
    std::atomic<long> references_{0};
    std::atomic<bool> owned_{false};
};

}  // namespace meridol::framework
