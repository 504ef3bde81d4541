/*
 * Checks the counting of share_ptr, whose count lives in the object it points to and not in a
 * separate block. Copies, conversions and successful casts raise that one count, moves leave it
 * alone, and the last release destroys the object if references own it. The tests follow this with
 * GetReferenceCount and with a counter of destroyed probes.
 */
#include <gtest/gtest.h>
#include <meridol/ISystemServiceManager.h>
#include <meridol/share_ptr.h>

#include <atomic>
#include <utility>

#include "Probe.h"

using meridol::framework::IObject;
using meridol::framework::IService;
using meridol::framework::ISystemServiceManager;
using meridol_test::Probe;

namespace {

class SharePtrTest : public ::testing::Test {
protected:
    // Belongs to the fixture and so outlives the pointers and stack objects of the test bodies,
    // which report their end to it.
    std::atomic<int> destroyed{0};
};

TEST_F(SharePtrTest, FromPlainPointerOwnsAndCountsOne) {
    auto* probe = new Probe(destroyed);
    loom::share_ptr<Probe> p(probe);
    // Construction from a plain pointer also marks the object as owned, which is what lets the
    // last release delete it.
    EXPECT_TRUE(probe->IsOwnedByReferences());
    EXPECT_EQ(probe->GetReferenceCount(), 1);
    EXPECT_EQ(p.get(), probe);
    EXPECT_EQ(p.counted(), static_cast<IObject*>(probe));
    // Unlike release of std::unique_ptr, this gives up the reference and destroys the object if it
    // was the last.
    p.release();
    EXPECT_FALSE(p);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SharePtrTest, CopiesCountAndTheLastOneDestroysOnce) {
    auto* probe = new Probe(destroyed);
    loom::share_ptr<Probe> first(probe);
    {
        loom::share_ptr<Probe> second = first;
        loom::share_ptr<Probe> third;
        // Assigning to an empty pointer counts like a copy: first, second and third make 3, and
        // the end of the block brings the count back to 1.
        third = second;
        EXPECT_EQ(probe->GetReferenceCount(), 3);
    }
    EXPECT_EQ(probe->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 0);
    first.reset();
    EXPECT_EQ(destroyed, 1);
    first.reset();  // an empty pointer releases nothing
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SharePtrTest, MoveTransfersWithoutCounting) {
    auto* probe = new Probe(destroyed);
    loom::share_ptr<Probe> source(probe);
    loom::share_ptr<Probe> target(std::move(source));
    EXPECT_FALSE(source);  // NOLINT: checking the moved-from state
    EXPECT_EQ(target.get(), probe);
    EXPECT_EQ(probe->GetReferenceCount(), 1);
    loom::share_ptr<Probe> assigned;
    // Move assignment leaves the count at 1 as well, because the reference only changes hands.
    assigned = std::move(target);
    EXPECT_EQ(probe->GetReferenceCount(), 1);
    assigned.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SharePtrTest, AssignmentReleasesTheFormerObject) {
    auto* a = new Probe(destroyed);
    auto* b = new Probe(destroyed);
    loom::share_ptr<Probe> p(a);
    loom::share_ptr<Probe> q(b);
    // p held the only reference to a, which is destroyed here; b is then held by p and q.
    p = q;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b->GetReferenceCount(), 2);
    // The alias makes the next line assign p to itself. A missing release or a missing increment
    // would show as 3 or 1 instead of 2.
    const loom::share_ptr<Probe>& same = p;
    p = same;  // self-assignment keeps the count
    EXPECT_EQ(b->GetReferenceCount(), 2);
}

TEST_F(SharePtrTest, ConversionToABaseSharesTheCount) {
    auto* probe = new Probe(destroyed);
    loom::share_ptr<Probe> p(probe);
    loom::share_ptr<IService> asService = p;
    loom::share_ptr<IObject> asObject = asService;
    EXPECT_EQ(probe->GetReferenceCount(), 3);
    EXPECT_EQ(asService.get(), static_cast<IService*>(probe));
    p.reset();
    asService.reset();
    EXPECT_EQ(destroyed, 0);
    // The last reference is one to the base IObject, and the whole Probe must still be destroyed
    // through it.
    asObject.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SharePtrTest, DynamicCastChecksTheRunTimeType) {
    loom::share_ptr<IObject> object(static_cast<IService*>(new Probe(destroyed)));
    const loom::share_ptr<Probe> probe = object.dynamicCast<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GetReferenceCount(), 2);
    // A cast to a type the object does not have gives an empty pointer and takes no reference, so
    // the count stays at 2.
    const loom::share_ptr<ISystemServiceManager> manager =
        object.dynamicCast<ISystemServiceManager>();
    EXPECT_FALSE(manager);
    EXPECT_EQ(probe->GetReferenceCount(), 2);
    EXPECT_FALSE(loom::share_ptr<IObject>().dynamicCast<Probe>());
}

// Works only because the count is in the object: the second pointer finds it and raises it to 2.
// With std::shared_ptr the same two lines would delete the object twice.
TEST_F(SharePtrTest, PointersMadeFromTheSamePlainPointerShareOneCount) {
    auto* probe = new Probe(destroyed);
    loom::share_ptr<Probe> a(probe);
    loom::share_ptr<Probe> b(probe);
    EXPECT_EQ(probe->GetReferenceCount(), 2);
    a.reset();
    EXPECT_EQ(destroyed, 0);
    b.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SharePtrTest, AnObjectNotOwnedByReferencesSurvivesTheLastRelease) {
    {
        Probe onStack(destroyed);
        loom::share_ptr<Probe> p;
        // adopt takes a reference without marking the object as owned, so a count of 0 does not
        // delete it. Deleting an object on the stack would be undefined behaviour.
        p.adopt(&onStack, &onStack);
        EXPECT_EQ(onStack.GetReferenceCount(), 1);
        EXPECT_FALSE(onStack.IsOwnedByReferences());
        p.reset();
        EXPECT_EQ(onStack.GetReferenceCount(), 0);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);  // by its own scope, once
}

TEST_F(SharePtrTest, EmptyPointers) {
    const loom::share_ptr<Probe> empty;
    const loom::share_ptr<Probe> null = nullptr;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(null);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.counted(), nullptr);
    // The cast selects the constructor for plain pointers, which must accept null and stay empty.
    EXPECT_FALSE(loom::share_ptr<Probe>(static_cast<Probe*>(nullptr)));
}

TEST_F(SharePtrTest, CopyingAnObjectDoesNotCopyItsCount) {
    Probe original(destroyed);
    // Gives the original a count of 1, so that a copied count would show up in the copy. The copy
    // must start at 0, since no pointer refers to it yet.
    original.AddReference();
    const Probe copy(original);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    EXPECT_FALSE(copy.IsOwnedByReferences());
}

}  // namespace
