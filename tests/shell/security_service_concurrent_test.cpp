/*
 * Lets eight threads make their first getService call on one CSecurityService together, then
 * checks that the manager was looked up once, that each thread got a service and that the answer
 * was cached. AskTogether starts the threads through a barrier and returns their results by index,
 * and the checks run after the join.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>
#include <vector>

#include "shell/CSecurityService.h"
#include "tests/shell/FakeHostTest.h"

namespace kasys::test {
namespace {

constexpr int kThreads = 8;

class SecurityServiceConcurrentTest : public FakeHostTest {
protected:
    // Every thread's first getService, all started together.
    std::vector<ISysConfigService*> AskTogether() {
        std::vector<ISysConfigService*> received(kThreads, nullptr);
        // Sized for the workers alone: the last of the eight to arrive releases them all, and the
        // main thread does not take part.
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is copied because the loop goes on changing it. Each thread writes only
            // its own slot of a vector that is already full size, so no lock is needed.
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                locator_.getService(received[i], kSysConfigName);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        return received;
    }

    CSecurityService locator_;
};

TEST_F(SecurityServiceConcurrentTest, ManagerIsLookedUpOnceAndEveryCallerGetsTheService) {
    FakeServiceManager* manager = PublishManager();
    // Ownership goes to the share_ptr below; this pointer is kept for comparison.
    auto* service = new FakeSysConfigService();
    manager->Publish(kSysConfigName, loom::share_ptr<meridol::framework::IService>(service));
    // Callers that find the manager look-up under way go to the context.
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    FakeSysConfigService* inContext =
        dynamic_cast<FakeSysConfigService*>(context_.Find(kSysConfigName).get());

    const std::vector<ISysConfigService*> received = AskTogether();

    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
    for (ISysConfigService* got : received) {
        EXPECT_TRUE(got == service || got == inContext);
    }
    // A thread asks the manager or the context for the service, not both, and a cache hit asks
    // neither, so eight calls make at most eight requests.
    EXPECT_LE(manager->asked.Total() + context_.asked.Of(kSysConfigName), kThreads);
}

TEST_F(SecurityServiceConcurrentTest, ConcurrentMissesAllFindTheServiceAndCacheIt) {
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);

    const std::vector<ISysConfigService*> received = AskTogether();

    EXPECT_EQ(std::count(received.begin(), received.end(), published), kThreads);
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
    // Taken before one more call, which must be answered from the cache and leave it unchanged.
    const int asked = context_.asked.Total();
    ISysConfigService* again = nullptr;
    locator_.getService(again, kSysConfigName);
    EXPECT_EQ(again, published);
    EXPECT_EQ(context_.asked.Total(), asked);
}

}  // namespace
}  // namespace kasys::test
