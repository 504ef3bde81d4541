/*
 * Sends requests to cached slots from several threads released at one moment, all under one shared
 * lock, and judges the outcome by the static counters in FakeConfig. The tests expect one object
 * per slot, loads that do not overlap even between slots, and a failed load that reaches a single
 * caller while the others get the retried object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "service/CachedConfig.h"
#include "tests/service/FakeConfig.h"

namespace kasys::test {
namespace {

using SlotA = FakeConfig<0>;
using SlotB = FakeConfig<1>;

constexpr int kThreads = 8;

class CachedConfigConcurrentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SlotA::Reset();
        SlotB::Reset();
        FakeConfigLog::Reset();
    }

    // Runs `request(i)` on kThreads threads that start together.
    template <class Request>
    static void RunTogether(Request request) {
        // Holds each thread until all kThreads have arrived, so that early threads do not finish
        // their request while later ones are still being started.
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is copied because the loop changes it; the barrier and the request can be
            // captured by reference because the threads are joined before this function returns.
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                request(i);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }

    loom::commkit::CCriticalSectionHandle lock_;
};

TEST_F(CachedConfigConcurrentTest, FirstCallsOfOneSlotCreateOnceAndShareTheObject) {
    CachedConfig<IFakeConfig> slot;
    // Each thread writes only its own element, so the vector needs no lock.
    std::vector<IFakeConfig*> received(kThreads);

    RunTogether(
        [&](int i) { received[i] = slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); }); });

    EXPECT_EQ(SlotA::constructed, 1);
    EXPECT_EQ(SlotA::loaded, 1);
    EXPECT_EQ(std::set<IFakeConfig*>(received.begin(), received.end()).size(), 1u);
    EXPECT_NE(received[0], nullptr);
}

TEST_F(CachedConfigConcurrentTest, FirstCallsOfDifferentSlotsLoadOneAtATime) {
    CachedConfig<IFakeConfig> slotA;
    CachedConfig<IFakeConfig> slotB;
    std::vector<IFakeConfig*> received(kThreads);

    RunTogether([&](int i) {
        received[i] = i % 2 == 0 ? slotA.Obtain(lock_, [] { return std::make_unique<SlotA>(); })
                                 : slotB.Obtain(lock_, [] { return std::make_unique<SlotB>(); });
    });

    EXPECT_EQ(SlotA::constructed, 1);
    EXPECT_EQ(SlotB::constructed, 1);
    // A high-water mark: had a load of one slot overlapped a load of the other, it would be 2.
    EXPECT_EQ(FakeConfigLog::mostLoadsRunning, 1);
    for (int i = 0; i < kThreads; ++i) {
        // Even threads used slotA and odd ones slotB, so thread 5 must hold the same pointer as
        // thread 1.
        EXPECT_EQ(received[i], received[i % 2]) << "thread " << i;
    }
    EXPECT_NE(received[0], received[1]);
}

TEST_F(CachedConfigConcurrentTest, RetryAfterFailedLoadUnderConcurrentCalls) {
    CachedConfig<IFakeConfig> slot;
    SlotA::loadsToFail = 1;
    std::vector<IFakeConfig*> received(kThreads, nullptr);
    std::atomic<int> failures{0};

    RunTogether([&](int i) {
        try {
            received[i] = slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); });
        } catch (const loom::Exception&) {
            ++failures;
        }
    });

    EXPECT_EQ(failures, 1);
    // One object for the load that threw and one for the retry; only the first is destroyed.
    EXPECT_EQ(SlotA::constructed, 2);
    EXPECT_EQ(SlotA::destroyed, 1);
    EXPECT_EQ(SlotA::loaded, 1);
    IFakeConfig* const loaded = slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); });
    const auto served = std::count(received.begin(), received.end(), loaded);
    // The thread that caught the exception keeps its initial nullptr, so 7 of the 8 elements
    // match.
    EXPECT_EQ(served, kThreads - 1);
}

}  // namespace
}  // namespace kasys::test
