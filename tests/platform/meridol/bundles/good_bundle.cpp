// A well-formed bundle: its activator publishes "test_greeting_service" on
// start; every step of its life is logged.

#include <meridol/IBundleActivator.h>
#include <meridol/IService.h>
#include <meridol/Properties.h>

#include <string_view>

#include "TestBundle.h"

namespace {

// Holds all four entries, which the tests compare with what the manifest reader returns. The line
// ends are LF here and become CR LF in the section.
constexpr char kManifest[] = R"(<veskara>
  <Manifest>
    <Bundle-Name>meridol test good</Bundle-Name>
    <Bundle-SymbolicName>meridol.test.good</Bundle-SymbolicName>
    <Bundle-Version>2.3.4.5</Bundle-Version>
    <Bundle-Activator>meridol.test.goodactivator</Bundle-Activator>
  </Manifest>
</veskara>
)";
MERIDOL_TEST_MANIFEST(kManifest);

class GreetingService : public meridol::framework::IService {
public:
    ~GreetingService() override { meridol_test::Log(u"service destroyed"); }
};

class GoodActivator : public meridol::framework::IBundleActivator {
public:
    GoodActivator() { meridol_test::Log(u"activator created"); }
    ~GoodActivator() override { meridol_test::Log(u"activator destroyed"); }

    void start(meridol::framework::IBundleContext* context) override {
        // The logger is called directly because Log takes no arguments. %1 becomes the symbolic
        // name, which shows that start received the context of this bundle.
        meridol::framework::LoggerFactory::getLogger(u"MeridolTestBundle")
            .log(3, u"started as %1", context->getSymbolicName());
        meridol::framework::Properties none;
        context->registerService(u"test_greeting_service",
                                 loom::share_ptr<meridol::framework::IService>(new GreetingService),
                                 none);
    }
    // Does not withdraw the service; the tests expect it to be gone after unloading all the same.
    void stop(meridol::framework::IBundleContext* /*context*/) override {
        meridol_test::Log(u"stopped");
    }
};

[[gnu::destructor]] void OnUnload() {
    meridol_test::Log(u"library unloaded");
}

}  // namespace

MERIDOL_TEST_EXPORT meridol::framework::IObject* createObject(const char16_t* classKey) {
    // The view compares characters, not addresses. classKey must not be null and has to match the
    // manifest's Bundle-Activator text exactly; for another key the caller gets null.
    if (std::u16string_view(classKey) != u"meridol.test.goodactivator")
        return nullptr;
    return new GoodActivator;
}
