#pragma once

#include <loom/commkit/CriticalSection.h>

#include <atomic>
#include <memory>

// One cached configuration object of the configuration service: created and
// loaded on the first request, under the service's lock, then handed out
// without locking for the life of the service.
template <class Interface>
class CachedConfig {
public:
    CachedConfig() = default;
    CachedConfig(const CachedConfig&) = delete;
    CachedConfig& operator=(const CachedConfig&) = delete;
    ~CachedConfig() { Destroy(); }

    // The cached object. The first call creates one with make() (a
    // std::unique_ptr<Interface>) under `lock` and stores it once its Load has
    // returned. When creation or Load throws, the new object is destroyed,
    // nothing is cached and the exception passes on; the next call tries again.
    template <class Make>
    Interface* Obtain(loom::commkit::CCriticalSectionHandle& lock, Make&& make) {
        if (Interface* const cached = object_.load(std::memory_order_acquire))
            return cached;
        loom::commkit::CCriticalSectionSync guard(lock);
        if (Interface* const cached = object_.load(std::memory_order_acquire))
            return cached;
        std::unique_ptr<Interface> created = make();
        created->Load();
        Interface* const loaded = created.release();
        object_.store(loaded, std::memory_order_release);
        return loaded;
    }

    // Destroys the cached object, if there is one.
    void Destroy() noexcept { delete object_.exchange(nullptr, std::memory_order_acq_rel); }

private:
    std::atomic<Interface*> object_{nullptr};
};

// Destroys the objects of `slots` in the order given.
template <class... Interfaces>
void DestroyInSlotOrder(CachedConfig<Interfaces>&... slots) noexcept {
    (slots.Destroy(), ...);
}
