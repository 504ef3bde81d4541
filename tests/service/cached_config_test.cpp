/*
 * Exercises a cached slot from one thread: creation on the first request, reuse afterwards,
 * recovery when the factory or the load throws, and destruction by hand, in slot order or with the
 * slot itself. Evidence comes from the static counters of the fake configurations and from the
 * shared record of destroyed ids, so each test starts by resetting them. The failure tests also
 * probe the lock from a second thread, since an exception must not leave it held.
 */
#include "service/CachedConfig.h"

#include <gtest/gtest.h>
#include <loom/Exception.h>

#include <chrono>
#include <future>
#include <memory>
#include <new>
#include <thread>

#include "tests/service/FakeConfig.h"

namespace kasys::test {
namespace {

using SlotA = FakeConfig<0>;
using SlotB = FakeConfig<1>;
using SlotC = FakeConfig<2>;

class CachedConfigTest : public ::testing::Test {
protected:
    // The counters are static and outlive each test, so without this reset the exact counts
    // expected below would include earlier tests.
    void SetUp() override {
        SlotA::Reset();
        SlotB::Reset();
        SlotC::Reset();
        FakeConfigLog::Reset();
    }

    // True when another thread can take and release `lock` (a thread that
    // still holds it would block the other thread for good).
    static bool LockIsFree(loom::commkit::CCriticalSectionHandle& lock) {
        // Shared with the thread so that the promise outlives this function when the wait times
        // out.
        auto taken = std::make_shared<std::promise<void>>();
        std::future<void> done = taken->get_future();
        // Detached instead of joined: joining a thread that waits for a held lock would hang the
        // test instead of failing it.
        std::thread([&lock, taken] {
            { loom::commkit::CCriticalSectionSync guard(lock); }
            // Runs after the guard's scope has closed, so a ready future means the lock was both
            // taken and released.
            taken->set_value();
        }).detach();
        // The 30 seconds pass in full only when the lock stays held; otherwise the wait ends as
        // soon as the promise is set.
        return done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }

    loom::commkit::CCriticalSectionHandle lock_;
};

TEST_F(CachedConfigTest, FirstRequestCreatesAndLoadsLaterRequestsReuse) {
    CachedConfig<IFakeConfig> slot;
    IFakeConfig* first = slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); });
    IFakeConfig* second = slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); });

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Id(), 0);
    EXPECT_EQ(SlotA::constructed, 1);
    EXPECT_EQ(SlotA::loaded, 1);
    EXPECT_EQ(SlotA::destroyed, 0);
}

TEST_F(CachedConfigTest, FailedLoadPassesOutFreesLockDestroysObjectAndRetries) {
    CachedConfig<IFakeConfig> failing;
    SlotA::loadsToFail = 1;

    // The exception comes from Load, after the constructor has finished, so the object counts as
    // constructed and must also be destroyed.
    EXPECT_THROW(failing.Obtain(lock_, [] { return std::make_unique<SlotA>(); }), loom::Exception);
    EXPECT_EQ(SlotA::constructed, 1);
    EXPECT_EQ(SlotA::destroyed, 1);
    EXPECT_TRUE(LockIsFree(lock_));

    CachedConfig<IFakeConfig> other;
    // Another slot under the same lock still works after the failure.
    EXPECT_NE(other.Obtain(lock_, [] { return std::make_unique<SlotB>(); }), nullptr);

    IFakeConfig* retried = failing.Obtain(lock_, [] { return std::make_unique<SlotA>(); });
    ASSERT_NE(retried, nullptr);
    // The failed object and its replacement make 2 constructions, while loaded counts just the
    // load that succeeded.
    EXPECT_EQ(SlotA::constructed, 2);
    EXPECT_EQ(SlotA::loaded, 1);
    EXPECT_EQ(failing.Obtain(lock_, [] { return std::make_unique<SlotA>(); }), retried);
}

TEST_F(CachedConfigTest, FailedCreationPassesOutFreesLockAndRetries) {
    CachedConfig<IFakeConfig> slot;
    // The constructor throws before it counts itself, so this attempt adds nothing to constructed,
    // and the retry below brings it to 1.
    SlotA::constructionsToFail = 1;

    EXPECT_THROW(slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); }), std::bad_alloc);
    EXPECT_EQ(SlotA::loaded, 0);
    EXPECT_TRUE(LockIsFree(lock_));

    EXPECT_NE(slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); }), nullptr);
    EXPECT_EQ(SlotA::constructed, 1);
    EXPECT_EQ(SlotA::loaded, 1);
}

TEST_F(CachedConfigTest, DestroyingVisitsSlotsInOrderAndOnlyCreatedOnes) {
    CachedConfig<IFakeConfig> first;
    CachedConfig<IFakeConfig> neverRequested;
    CachedConfig<IFakeConfig> third;
    // Requested in the reverse of slot order: destruction still follows the slots.
    third.Obtain(lock_, [] { return std::make_unique<SlotC>(); });
    first.Obtain(lock_, [] { return std::make_unique<SlotA>(); });

    DestroyInSlotOrder(first, neverRequested, third);

    // Ids 0 and 2 are SlotA and SlotC. Request order would have given 2, 0, and the slot that was
    // not requested adds no entry.
    EXPECT_EQ(FakeConfigLog::Destroyed(), (std::vector<int>{0, 2}));
    EXPECT_EQ(SlotB::constructed, 0);
    EXPECT_EQ(SlotA::destroyed, 1);
    EXPECT_EQ(SlotC::destroyed, 1);
}

TEST_F(CachedConfigTest, DestroyedSlotIsEmptyAndDestroysNothingTwice) {
    {
        CachedConfig<IFakeConfig> slot;
        slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); });
        slot.Destroy();
        EXPECT_EQ(SlotA::destroyed, 1);
    }
    // The slot's own destructor has run by now; a count still at 1 shows that it found nothing
    // left to destroy.
    EXPECT_EQ(SlotA::destroyed, 1);
}

TEST_F(CachedConfigTest, SlotLeftAloneDestroysItsObjectWithItself) {
    {
        CachedConfig<IFakeConfig> slot;
        slot.Obtain(lock_, [] { return std::make_unique<SlotA>(); });
    }
    EXPECT_EQ(SlotA::destroyed, 1);
}

}  // namespace
}  // namespace kasys::test
