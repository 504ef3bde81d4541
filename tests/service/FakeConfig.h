#pragma once

// Configuration doubles for the configuration service's cached slots: each
// FakeConfig<Id> counts its constructions, loads and destructions, can be told
// to fail, and records the order in which objects are destroyed.

#include <loom/Exception.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kasys::test {

class IFakeConfig {
public:
    virtual ~IFakeConfig() = default;
    virtual void Load() = 0;
    virtual int Id() const = 0;
};

// Shared by every FakeConfig<Id>: how many loads run at once, and the order of
// destruction.
struct FakeConfigLog {
    static inline std::atomic<int> loadsRunning{0};
    static inline std::atomic<int> mostLoadsRunning{0};
    static inline std::mutex destroyedMutex;
    static inline std::vector<int> destroyed;

    static void Reset() {
        loadsRunning = 0;
        mostLoadsRunning = 0;
        std::lock_guard guard(destroyedMutex);
        destroyed.clear();
    }
    static std::vector<int> Destroyed() {
        std::lock_guard guard(destroyedMutex);
        return destroyed;
    }
};

// True, and one failure fewer to come, while `budget` is positive.
inline bool ConsumeFailure(std::atomic<int>& budget) {
    int left = budget.load();
    while (left > 0 && !budget.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

template <int IdValue>
class FakeConfig : public IFakeConfig {
public:
    static inline std::atomic<int> constructed{0};
    static inline std::atomic<int> loaded{0};
    static inline std::atomic<int> destroyed{0};
    static inline std::atomic<int> constructionsToFail{0};
    static inline std::atomic<int> loadsToFail{0};

    static void Reset() {
        constructed = 0;
        loaded = 0;
        destroyed = 0;
        constructionsToFail = 0;
        loadsToFail = 0;
    }

    FakeConfig() {
        if (ConsumeFailure(constructionsToFail))
            throw std::bad_alloc();
        ++constructed;
    }
    ~FakeConfig() override {
        ++destroyed;
        std::lock_guard guard(FakeConfigLog::destroyedMutex);
        FakeConfigLog::destroyed.push_back(IdValue);
    }

    void Load() override {
        const int running = ++FakeConfigLog::loadsRunning;
        int most = FakeConfigLog::mostLoadsRunning.load();
        while (running > most &&
               !FakeConfigLog::mostLoadsRunning.compare_exchange_weak(most, running)) {
        }
        // Give other threads the chance to overlap with this load.
        for (int i = 0; i < 50; ++i)
            std::this_thread::yield();
        --FakeConfigLog::loadsRunning;
        if (ConsumeFailure(loadsToFail))
            throw loom::Exception(u"找不到列配置文件", nullptr);
        ++loaded;
    }
    int Id() const override { return IdValue; }
};

}  // namespace kasys::test
