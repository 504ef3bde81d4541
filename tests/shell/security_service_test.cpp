/*
 * Tests the order in which CSecurityService looks for a named service: its cache, then the service
 * manager if its one look-up found one, otherwise the bundle context. Found services are cached
 * and absent ones are not. The fakes count the requests they receive, so the tests notice an extra
 * or missing call as well as a wrong pointer. The manager look-up is used up by the first request,
 * which makes the order of publishing and asking matter.
 */
#include "shell/CSecurityService.h"

#include <gtest/gtest.h>

#include "tests/shell/FakeHostTest.h"

namespace kasys::test {
namespace {

class SecurityServiceTest : public FakeHostTest {
protected:
    // What getService stores, starting from a pointer it must overwrite.
    ISysConfigService* Ask(const CString& name) {
        // Starting from null would hide a miss that leaves the argument unwritten.
        ISysConfigService* service = &untouched_;
        locator_.getService(service, name);
        return service;
    }

    FakeSysConfigService untouched_;
    CSecurityService locator_;
};

TEST_F(SecurityServiceTest, WithoutManagerTheContextGivesTheService) {
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);

    EXPECT_EQ(Ask(kSysConfigName), published);
    // One call makes two requests to the context: first for the manager, which is absent, then for
    // the service itself.
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
    EXPECT_EQ(context_.asked.Of(kSysConfigName), 1);
}

TEST_F(SecurityServiceTest, FoundServiceIsAnsweredFromTheCache) {
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);
    Ask(kSysConfigName);
    const int contextCalls = context_.asked.Total();
    // Counted too, because a cached answer should not even fetch the context from the workbench.
    const int workbenchCalls = workbench_->contextRequests;

    EXPECT_EQ(Ask(kSysConfigName), published);
    EXPECT_EQ(Ask(kSysConfigName), published);
    EXPECT_EQ(context_.asked.Total(), contextCalls);
    EXPECT_EQ(workbench_->contextRequests, workbenchCalls);
}

TEST_F(SecurityServiceTest, AbsentServiceIsAskedForAgainButTheManagerNot) {
    EXPECT_EQ(Ask(kSysConfigName), nullptr);
    EXPECT_EQ(Ask(kSysConfigName), nullptr);
    EXPECT_EQ(context_.asked.Of(kSysConfigName), 2);
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);

    // The two misses above were not stored, so a service published now is found at the next call.
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);
    EXPECT_EQ(Ask(kSysConfigName), published);
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
}

TEST_F(SecurityServiceTest, ManagerPublishedLaterIsNeverLookedUp) {
    // A request for any name uses up the manager look-up, even when that name is not found.
    Ask(u"service_other");
    FakeServiceManager* manager = PublishManager();
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);

    EXPECT_EQ(Ask(kSysConfigName), published);
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
    // The manager exists by now, but the locator has already settled on the context.
    EXPECT_EQ(manager->asked.Total(), 0);
}

TEST_F(SecurityServiceTest, WithManagerTheContextIsNeverAskedForTheService) {
    FakeServiceManager* manager = PublishManager();
    auto* service = new FakeSysConfigService();
    manager->Publish(kSysConfigName, loom::share_ptr<meridol::framework::IService>(service));
    PublishInContext<FakeSysConfigService>(kSysConfigName);  // must not be the one found

    EXPECT_EQ(Ask(kSysConfigName), service);
    EXPECT_EQ(Ask(kSysConfigName), service);
    // A miss in the manager is neither cached nor passed on to the context, hence the counts of 2
    // and 0 below.
    EXPECT_EQ(Ask(u"service_absent"), nullptr);
    EXPECT_EQ(Ask(u"service_absent"), nullptr);

    EXPECT_EQ(manager->asked.Of(kSysConfigName), 1);
    EXPECT_EQ(manager->asked.Of(u"service_absent"), 2);
    EXPECT_EQ(context_.asked.Of(kSysConfigName), 0);
    EXPECT_EQ(context_.asked.Of(u"service_absent"), 0);
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
}

TEST_F(SecurityServiceTest, ManagerNameWithForeignObjectCountsAsNoManager) {
    // An object is found under the manager's name but has the wrong type, so the locator goes on
    // to the context and does not look for a manager again.
    PublishInContext<ForeignService>(kManagerName);
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);

    EXPECT_EQ(Ask(kSysConfigName), published);
    EXPECT_EQ(context_.asked.Of(kManagerName), 1);
    EXPECT_EQ(context_.asked.Of(kSysConfigName), 1);
}

TEST_F(SecurityServiceTest, ServiceOfForeignTypeYieldsNullAndStaysCached) {
    PublishInContext<ForeignService>(kSysConfigName);

    EXPECT_EQ(Ask(kSysConfigName), nullptr);
    EXPECT_EQ(Ask(kSysConfigName), nullptr);
    // The foreign object was found and therefore cached, although it cannot be given out as an
    // ISysConfigService. An absent service would have been asked for twice here.
    EXPECT_EQ(context_.asked.Of(kSysConfigName), 1);
}

TEST_F(SecurityServiceTest, CachedNamesAreComparedExactly) {
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    Ask(kSysConfigName);

    // Each variant has to miss the cache and reach the context once. A looser comparison would
    // return the cached service and leave the count at 0.
    for (const char16_t* other : {u"SERVICE_SYSCONFIGSERVICE", u"service_sysconfigservice ",
                                  u" service_sysconfigservice", u"service_sysconfig", u""}) {
        EXPECT_EQ(Ask(other), nullptr) << CString(other).ToUtf8();
        EXPECT_EQ(context_.asked.Of(other), 1) << CString(other).ToUtf8();
    }
}

TEST_F(SecurityServiceTest, NoWorkbenchYieldsNullAndUsesUpTheManagerLookUp) {
    RemoveWorkbench();
    // This failed call still counts as the manager look-up, although no context could be asked.
    EXPECT_EQ(Ask(kSysConfigName), nullptr);

    InstallWorkbench(&context_);
    FakeServiceManager* manager = PublishManager();
    FakeSysConfigService* published = PublishInContext<FakeSysConfigService>(kSysConfigName);
    EXPECT_EQ(Ask(kSysConfigName), published);
    // The only look-up took place before there was a workbench, so this context never saw it.
    EXPECT_EQ(context_.asked.Of(kManagerName), 0);
    EXPECT_EQ(manager->asked.Total(), 0);
}

TEST_F(SecurityServiceTest, WorkbenchWithoutContextYieldsNull) {
    RemoveWorkbench();
    InstallWorkbench(nullptr);
    // A missing context is not remembered: each request for the service asks the workbench again.
    EXPECT_EQ(Ask(kSysConfigName), nullptr);
    EXPECT_EQ(Ask(kSysConfigName), nullptr);
    EXPECT_EQ(workbench_->contextRequests, 3);  // the manager once, the service twice
}

}  // namespace
}  // namespace kasys::test
