/*
 * Checks the life of a service in the registry: registered under a name, found, replaced,
 * withdrawn, and released when the framework ends. The tests go through the framework's bundle
 * context and follow ownership with reference counts and a counter of destroyed probes. Further
 * tests cover the system service manager, which gives out plain pointers, and the workbench
 * default, which exists only while a framework runs. Ending the framework early, with references
 * still held outside, is a case of its own.
 */
#include <gtest/gtest.h>
#include <meridol/Framework.h>
#include <meridol/ISystemServiceManager.h>
#include <meridol/Properties.h>
#include <meridol/Workbench.h>

#include <atomic>
#include <memory>
#include <optional>

#include "Probe.h"

using meridol::framework::Framework;
using meridol::framework::IBundleContext;
using meridol::framework::IService;
using meridol::framework::IServiceRegistration;
using meridol::framework::ISystemServiceManager;
using meridol::framework::Properties;
using meridol_test::Probe;

namespace {

class ServiceRegistryTest : public ::testing::Test {
protected:
    // Moves the service on, so the helper leaves no reference behind and the counts in the tests
    // are those of the registry and the test alone. Dropping the returned handle does not withdraw
    // the entry.
    loom::share_ptr<IServiceRegistration> Register(const char16_t* name,
                                                   loom::share_ptr<IService> service) {
        Properties properties;
        return context().registerService(name, std::move(service), properties);
    }
    loom::share_ptr<IService> NewProbe() { return loom::share_ptr<IService>(new Probe(destroyed)); }
    // Must not be called after framework.reset(), because it dereferences the optional.
    IBundleContext& context() { return framework->GetContext(); }

    // Declared before the framework and so destroyed after it: probes that the registry releases
    // at its end still find the counter.
    std::atomic<int> destroyed{0};
    // Optional so that a test can end the framework in mid-test with reset().
    std::optional<Framework> framework{std::in_place};
};

TEST_F(ServiceRegistryTest, RegisteredServiceIsFoundAndHeldByTheRegistry) {
    loom::share_ptr<IService> service = NewProbe();
    // A plain pointer does not count, so it can identify the object without keeping it alive.
    IService* const plain = service.get();
    Register(u"service_quota", service);
    // From here on the registry's reference is the only one.
    service.reset();

    EXPECT_TRUE(context().hasService(u"service_quota"));
    EXPECT_EQ(destroyed, 0);
    const loom::share_ptr<IService> found = context().getService(u"service_quota");
    EXPECT_EQ(found.get(), plain);
    EXPECT_EQ(plain->GetReferenceCount(), 2);  // the registry's and ours
}

TEST_F(ServiceRegistryTest, UnknownNamesFindNothing) {
    Register(u"service_quota", NewProbe());
    // Names match exactly: another case, a trailing blank, the empty text and a mere prefix all
    // miss.
    for (const char16_t* name : {u"service_Quota", u"service_quota ", u"", u"service"}) {
        EXPECT_FALSE(context().hasService(name));
        EXPECT_FALSE(context().getService(name));
        EXPECT_FALSE(context().unregisterService(name));
    }
}

TEST_F(ServiceRegistryTest, RegisteringAgainReplacesAndReleasesTheEarlierService) {
    Register(u"service_quota", NewProbe());
    const loom::share_ptr<IService> second = NewProbe();
    Register(u"service_quota", second);
    // Only the registry held the first probe, so replacing the entry destroys it at once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(context().getService(u"service_quota").get(), second.get());
}

TEST_F(ServiceRegistryTest, UnregisterServiceWithdrawsIt) {
    Register(u"service_quota", NewProbe());
    EXPECT_TRUE(context().unregisterService(u"service_quota"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(context().hasService(u"service_quota"));
    // The name is gone by now, and a second withdrawal reports false.
    EXPECT_FALSE(context().unregisterService(u"service_quota"));
}

// A handle stands for the entry it was given for, not for the name. Otherwise the holder of a
// stale handle could withdraw a service that someone else registered later.
TEST_F(ServiceRegistryTest, RegistrationHandleWithdrawsOnlyItsOwnEntry) {
    const loom::share_ptr<IServiceRegistration> first = Register(u"service_quota", NewProbe());
    ASSERT_TRUE(first);
    const loom::share_ptr<IService> second = NewProbe();
    const loom::share_ptr<IServiceRegistration> secondHandle = Register(u"service_quota", second);

    first->unregister();  // replaced already: must not withdraw the second
    EXPECT_EQ(context().getService(u"service_quota").get(), second.get());
    secondHandle->unregister();
    EXPECT_FALSE(context().hasService(u"service_quota"));
}

TEST_F(ServiceRegistryTest, AnEmptyServiceIsNotRegistered) {
    // The braces make an empty pointer. The handle that comes back is empty too, which is how a
    // caller can tell that nothing was registered.
    EXPECT_FALSE(Register(u"service_quota", {}));
    EXPECT_FALSE(context().hasService(u"service_quota"));
}

// A service whose destructor asks the registry something: releasing it must
// not happen under the registry's lock.
class CallbackService : public IService {
public:
    explicit CallbackService(IBundleContext& context) : context_(context) {}
    // The answer does not matter, only that the call returns. If the registry released a service
    // while holding a non-recursive lock, this would typically hang instead of failing a check.
    ~CallbackService() override { context_.hasService(u"service_quota"); }

private:
    IBundleContext& context_;
};

// Takes the ways in which the registry lets go of a service in turn: replacement, withdrawal, and
// the end of the framework for the entry still registered.
TEST_F(ServiceRegistryTest, ServiceDestructorMayCallTheRegistry) {
    Register(u"service_quota", loom::share_ptr<IService>(new CallbackService(context())));
    Register(u"service_quota", NewProbe());
    Register(u"service_rates", loom::share_ptr<IService>(new CallbackService(context())));
    EXPECT_TRUE(context().unregisterService(u"service_rates"));
    Register(u"service_rates", loom::share_ptr<IService>(new CallbackService(context())));
    framework.reset();
    // Counts only the one NewProbe; the callback services do not touch the counter.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ServiceRegistryTest, HostContextHasNoSymbolicName) {
    EXPECT_EQ(context().getSymbolicName(), u"");
}

TEST_F(ServiceRegistryTest, SystemServiceManagerLooksUpPlainPointers) {
    const loom::share_ptr<ISystemServiceManager> manager =
        context().getService(u"SystemServiceManager").dynamicCast<ISystemServiceManager>();
    ASSERT_TRUE(manager);
    const loom::share_ptr<IService> service = NewProbe();
    Register(u"service_sysconfigservice", service);

    // The manager returns a plain pointer, which holds no reference. It stays valid only while
    // something else, here the local variable, keeps the service.
    EXPECT_EQ(manager->getService(u"service_sysconfigservice"), service.get());
    // The manager is itself registered as a service and so finds itself.
    EXPECT_EQ(manager->getService(u"SystemServiceManager"), manager.get());
    EXPECT_EQ(manager->getService(u"service_unknown"), nullptr);
    context().unregisterService(u"service_sysconfigservice");
    // The service is still alive through the local reference, but the lookup goes by registration.
    EXPECT_EQ(manager->getService(u"service_sysconfigservice"), nullptr);
}

TEST_F(ServiceRegistryTest, WorkbenchDefaultGivesTheHostContextWhileTheFrameworkRuns) {
    const loom::share_ptr<rcp::core::AbstractUIPlugin> workbench =
        rcp::application::WorkbenchPlugin::getDefault();
    ASSERT_TRUE(workbench);
    EXPECT_EQ(workbench->GetBundleContext(), &context());

    // Ends the default, while the local reference keeps the plugin object itself alive.
    framework.reset();
    EXPECT_FALSE(rcp::application::WorkbenchPlugin::getDefault());
    // A reference kept past the framework still answers, with an empty registry.
    ASSERT_NE(workbench->GetBundleContext(), nullptr);
    EXPECT_FALSE(workbench->GetBundleContext()->hasService(u"SystemServiceManager"));
}

TEST_F(ServiceRegistryTest, ShutDownDropsTheRegistryReferences) {
    // Held by the registry alone, so this is the one probe destroyed when the framework ends; the
    // other one survives through kept.
    Register(u"service_quota", NewProbe());
    const loom::share_ptr<IService> kept = NewProbe();
    const loom::share_ptr<IServiceRegistration> handle = Register(u"service_rates", kept);
    const loom::share_ptr<ISystemServiceManager> manager =
        context().getService(u"SystemServiceManager").dynamicCast<ISystemServiceManager>();

    framework.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    handle->unregister();  // the registry has gone: nothing happens
    // The manager was kept past the framework and must find nothing, although the service itself
    // still exists.
    EXPECT_EQ(manager->getService(u"service_rates"), nullptr);
}

TEST(WorkbenchPluginTest, NoDefaultWithoutAFramework) {
    // The default is shared by the whole process, so this also depends on earlier tests having
    // ended their frameworks.
    EXPECT_FALSE(rcp::application::WorkbenchPlugin::getDefault());
}

TEST(WorkbenchPluginTest, AnEndingFrameworkLeavesANewerDefaultInPlace) {
    // On the heap, so that it can end before the newer one; two local objects would be destroyed
    // in the reverse order.
    auto older = std::make_unique<Framework>();
    Framework newer;
    // The default already belongs to the newer framework. The older one may clear it only if it is
    // still its own.
    older.reset();
    const auto workbench = rcp::application::WorkbenchPlugin::getDefault();
    ASSERT_TRUE(workbench);
    EXPECT_EQ(workbench->GetBundleContext(), &newer.GetContext());
}

}  // namespace
