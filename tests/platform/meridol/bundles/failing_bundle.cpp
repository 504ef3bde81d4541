// A bundle whose activator publishes a service and then throws, in start
// (MERIDOL_TEST_FAIL_IN_START) or in stop (MERIDOL_TEST_FAIL_IN_STOP).

#include <meridol/IBundleActivator.h>
#include <meridol/IService.h>
#include <meridol/Properties.h>

#include <stdexcept>

#include "TestBundle.h"

namespace {

constexpr char kManifest[] = R"(<veskara>
  <Manifest>
    <Bundle-SymbolicName>meridol.test.failing</Bundle-SymbolicName>
    <Bundle-Activator>meridol.test.failingactivator</Bundle-Activator>
  </Manifest>
</veskara>
)";
// Puts the text into the section that the manifest reader searches for. The text has to be
// constexpr, as its encoded size is computed at compile time.
MERIDOL_TEST_MANIFEST(kManifest);

class LedgerService : public meridol::framework::IService {
public:
    ~LedgerService() override { meridol_test::Log(u"service destroyed"); }
};

class FailingActivator : public meridol::framework::IBundleActivator {
public:
    ~FailingActivator() override { meridol_test::Log(u"activator destroyed"); }

    void start(meridol::framework::IBundleContext* context) override {
        meridol::framework::Properties none;
        // Registered before the throw below, so that a failing start leaves a service behind for
        // the framework to withdraw.
        context->registerService(u"test_ledger_service",
                                 loom::share_ptr<meridol::framework::IService>(new LedgerService),
                                 none);
#ifdef MERIDOL_TEST_FAIL_IN_START
        throw std::runtime_error("ledger database offline");
#endif
    }
    // Does not withdraw the service, so its removal is left to the framework even when stop
    // throws.
    void stop(meridol::framework::IBundleContext* /*context*/) override {
#ifdef MERIDOL_TEST_FAIL_IN_STOP
        throw std::runtime_error("ledger still busy");
#endif
    }
};

// Runs when the library is unloaded, or at process exit if it stays loaded; the tests take the
// message as proof of the unload.
[[gnu::destructor]] void OnUnload() {
    meridol_test::Log(u"library unloaded");
}

}  // namespace

MERIDOL_TEST_EXPORT meridol::framework::IObject* createObject(const char16_t* /*classKey*/) {
    return new FailingActivator;
}
