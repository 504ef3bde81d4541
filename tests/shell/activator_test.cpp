/*
 * Checks the activator's life cycle against the fake host: which instance is the process-wide one,
 * what start publishes, what remains after stop and destruction, and that the activator also
 * serves as the locator. The fixture's context supplies the evidence through its counters and its
 * uncounted Find.
 */
#include "shell/CQkSystemConfigBundleActivator.h"

#include <gtest/gtest.h>

#include <memory>

#include "service/IKaSysConfigService.h"
#include "tests/shell/FakeHostTest.h"

namespace kasys::test {
namespace {

constexpr const char16_t* kPublishedName = u"service_kasysconfigservice";

class ActivatorTest : public FakeHostTest {};

TEST_F(ActivatorTest, LatestActivatorIsTheProcessWideOne) {
    // Holds only if no earlier test in the process left an activator alive.
    EXPECT_EQ(CQkSystemConfigBundleActivator::GetInstance(), nullptr);
    auto first = std::make_unique<CQkSystemConfigBundleActivator>();
    EXPECT_EQ(CQkSystemConfigBundleActivator::GetInstance(), first.get());
    auto second = std::make_unique<CQkSystemConfigBundleActivator>();
    EXPECT_EQ(CQkSystemConfigBundleActivator::GetInstance(), second.get());

    first.reset();
    // Destroying the older activator must not clear the pointer, which by then belongs to the
    // newer one.
    EXPECT_EQ(CQkSystemConfigBundleActivator::GetInstance(), second.get());
    second.reset();
    EXPECT_EQ(CQkSystemConfigBundleActivator::GetInstance(), nullptr);
}

TEST_F(ActivatorTest, StartPublishesTheConfigurationServiceHeldByTheHostAlone) {
    CQkSystemConfigBundleActivator activator;
    activator.start(&context_);

    EXPECT_EQ(context_.registrations.Of(kPublishedName), 1);
    EXPECT_TRUE(context_.registeredWithEmptyProperties);
    const loom::share_ptr<meridol::framework::IService> published = context_.Find(kPublishedName);
    ASSERT_TRUE(published);
    EXPECT_NE(dynamic_cast<IKaSysConfigService*>(published.get()), nullptr);
    EXPECT_TRUE(published->IsOwnedByReferences());
    // The context's reference and the one just taken.
    EXPECT_EQ(published->GetReferenceCount(), 2);
}

TEST_F(ActivatorTest, StoppedAndDestroyedActivatorLeavesTheServicePublished) {
    auto activator = std::make_unique<CQkSystemConfigBundleActivator>();
    activator->start(&context_);
    activator->stop(&context_);
    activator.reset();

    // Find alone would not reveal an attempt, because the fake context keeps a service even when
    // asked to unregister it; the counter does.
    EXPECT_EQ(context_.unregistrations.Total(), 0);
    const loom::share_ptr<meridol::framework::IService> published = context_.Find(kPublishedName);
    ASSERT_TRUE(published);
    auto* service = dynamic_cast<IKaSysConfigService*>(published.get());
    ASSERT_NE(service, nullptr);
    // The service must still answer, and with the same object twice, although its activator no
    // longer exists.
    EXPECT_EQ(service->GetUnitConfig(), service->GetUnitConfig());
}

TEST_F(ActivatorTest, ActivatorIsTheLocator) {
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);
    CQkSystemConfigBundleActivator activator;

    ISysConfigService* found = nullptr;
    // The result comes back through the first argument, which starts as null so that a failed
    // look-up cannot pass for a match.
    CQkSystemConfigBundleActivator::GetInstance()->getService(found, kSysConfigName);
    EXPECT_EQ(found, published);
}

}  // namespace
}  // namespace kasys::test
