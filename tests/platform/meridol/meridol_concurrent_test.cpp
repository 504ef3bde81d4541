/*
 * Works the reference counts, the service registry and the logger factory from several threads at
 * once. RunInThreads starts the threads and joins them, after which a test compares totals that
 * come out right only if no update was lost or made twice. The counters are atomic and live
 * outside the threads, which reach them by reference.
 */
#include <gtest/gtest.h>
#include <meridol/Framework.h>
#include <meridol/ISystemServiceManager.h>
#include <meridol/LoggerFactory.h>
#include <meridol/MemoryLogSink.h>
#include <meridol/Properties.h>
#include <meridol/share_ptr.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Probe.h"

using meridol::framework::Framework;
using meridol::framework::IService;
using meridol::framework::ISystemServiceManager;
using meridol::framework::Logger;
using meridol::framework::LoggerFactory;
using meridol::framework::MemoryLogSink;
using meridol::framework::Properties;
using meridol_test::Probe;

namespace {

// With these values the copy and logger tests do 8 * 2000 = 16000 rounds in all, the registry test
// 8 * 500 = 4000.
constexpr int kThreads = 8;
constexpr int kRounds = 2000;

// Calls body once per thread with a number from 0 to kThreads - 1. Each thread gets its own copy
// of the function, but what a lambda captured by reference stays shared. Since all threads are
// joined before the return, callers may then read results without a lock.
void RunInThreads(const std::function<void(int)>& body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(body, t);
    for (std::thread& thread : threads)
        thread.join();
}

TEST(MeridolConcurrencyTest, ConcurrentCopiesKeepTheCountExact) {
    std::atomic<int> destroyed{0};
    loom::share_ptr<IService> shared(new Probe(destroyed));
    RunInThreads([&](int) {
        for (int i = 0; i < kRounds; ++i) {
            // A round takes two references, one for the copy and one for the cast, while the move
            // only passes the first on. With 8 threads the count can thus reach 1 + 8 * 2 = 17
            // before it falls back to 1.
            loom::share_ptr<IService> copy = shared;
            loom::share_ptr<IService> moved = std::move(copy);
            const loom::share_ptr<Probe> cast = moved.dynamicCast<Probe>();
            EXPECT_TRUE(cast);
        }
    });
    EXPECT_EQ(shared->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    shared.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(MeridolConcurrencyTest, LastReleaseOnAnyThreadDestroysOnce) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> destroyed{0};
        // The vector is filled with copies of a temporary that ends with this statement, leaving
        // exactly one reference per thread.
        std::vector<loom::share_ptr<IService>> copies(
            kThreads, loom::share_ptr<IService>(new Probe(destroyed)));
        // Each thread resets a different element, so the only thing they contend for is the count
        // in the probe.
        RunInThreads([&](int t) { copies[static_cast<std::size_t>(t)].reset(); });
        ASSERT_EQ(destroyed, 1);
    }
}

TEST(MeridolConcurrencyTest, RegistryServesWhileServicesComeAndGo) {
    // Declared outside the block because the framework still releases probes when it ends, and
    // those must be counted too.
    std::atomic<int> destroyed{0};
    std::atomic<int> created{0};
    {
        Framework framework;
        const auto manager = framework.GetContext()
                                 .getService(u"SystemServiceManager")
                                 .dynamicCast<ISystemServiceManager>();
        ASSERT_TRUE(manager);
        RunInThreads([&](int t) {
            // Threads 0 to 7 get "service_a" to "service_h". No other thread touches such a name,
            // so the lookups of it below must succeed even while the registry is changing.
            const std::u16string own =
                u"service_" + std::u16string(1, static_cast<char16_t>(u'a' + t));
            Properties none;
            for (int i = 0; i < kRounds / 4; ++i) {
                // Two probes are made per round, so created ends at 8 * 500 * 2 = 8000.
                created.fetch_add(2);
                framework.GetContext().registerService(
                    own.c_str(), loom::share_ptr<IService>(new Probe(destroyed)), none);
                framework.GetContext().registerService(
                    u"service_shared", loom::share_ptr<IService>(new Probe(destroyed)), none);
                EXPECT_TRUE(framework.GetContext().getService(own.c_str()));
                EXPECT_NE(manager->getService(u"SystemServiceManager"), nullptr);
                // The answer is not checked; the call reads an entry that other threads are
                // replacing at that moment.
                framework.GetContext().hasService(u"service_shared");
                // In odd rounds the entry stays and the next even round replaces it. The last
                // round, 499, is odd, so the framework's end has entries to release as well.
                if (i % 2 == 0) {
                    EXPECT_TRUE(framework.GetContext().unregisterService(own.c_str()));
                }
            }
        });
    }
    // Equal only if each probe was destroyed once, whether by replacement, by withdrawal or by the
    // end of the framework.
    EXPECT_EQ(destroyed, created);
}

TEST(MeridolConcurrencyTest, LoggersAreSharedAndSinksMayChangeWhileLogging) {
    const auto first = std::make_shared<MemoryLogSink>();
    const auto second = std::make_shared<MemoryLogSink>();
    LoggerFactory::setSink(first);
    std::atomic<bool> logging{true};
    // Swaps the two sinks until logging turns false, so that log calls keep meeting a change of
    // sink.
    std::thread switcher([&] {
        for (bool toSecond = true; logging.load(); toSecond = !toSecond)
            LoggerFactory::setSink(toSecond ? second : first);
    });
    Logger* const expected = &LoggerFactory::getLogger(u"ConcurrentLog");
    RunInThreads([&](int) {
        for (int i = 0; i < kRounds; ++i) {
            Logger& logger = LoggerFactory::getLogger(u"ConcurrentLog");
            EXPECT_EQ(&logger, expected);
            logger.log(3, u"[Worker#run] round %1", u"n");
        }
    });
    // The switcher has to be stopped before the sink is cleared, or it could install one of the
    // two again.
    logging.store(false);
    switcher.join();
    LoggerFactory::setSink(nullptr);
    // A swap may decide which sink gets a record, but each of the 16000 must arrive in exactly
    // one.
    EXPECT_EQ(first->records().size() + second->records().size(),
              static_cast<std::size_t>(kThreads * kRounds));
}

}  // namespace
