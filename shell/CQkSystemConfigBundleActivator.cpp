#include "shell/CQkSystemConfigBundleActivator.h"

#include <meridol/Properties.h>
#include <meridol/share_ptr.h>

#include <sysconfig/ISysConfigService.h>

#include <memory>

#include "loading/LoadFailureLog.h"
#include "service/CSysConfigService.h"
#include "shell/CConfigObjectFactory.h"

using meridol::framework::IBundleContext;
using meridol::framework::IService;

std::atomic<CQkSystemConfigBundleActivator*> CQkSystemConfigBundleActivator::instance_{nullptr};

CQkSystemConfigBundleActivator::CQkSystemConfigBundleActivator() {
    instance_.store(this, std::memory_order_release);
}

CQkSystemConfigBundleActivator::~CQkSystemConfigBundleActivator() {
    CQkSystemConfigBundleActivator* self = this;
    instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

namespace {

// The path table of the base configuration service through the process-wide
// activator's locator; null when there is none.
ISysPathConfig* LocatePathTable() {
    CQkSystemConfigBundleActivator* const activator = CQkSystemConfigBundleActivator::GetInstance();
    if (!activator)
        return nullptr;
    ISysConfigService* service = nullptr;
    activator->getService(service, u"service_sysconfigservice");
    return service ? service->GetPathConfig() : nullptr;
}

}  // namespace

kasys::loading::ConfigPaths CQkSystemConfigBundleActivator::LocatedConfigPaths() {
    return kasys::loading::ConfigPaths(LocatePathTable);
}

void CQkSystemConfigBundleActivator::start(IBundleContext* context) {
    // The service's objects log the files they cannot use.
    static kasys::loading::LoadFailureLog loadFailures;
    const loom::share_ptr<IService> service(
        new CSysConfigService(std::make_unique<CConfigObjectFactory>(
            kasys::loading::LoadContext{LocatedConfigPaths(), &loadFailures})));
    meridol::framework::Properties properties;
    // The host keeps its own reference; the registration handle is not needed.
    context->registerService(u"service_kasysconfigservice", service, properties);
}

void CQkSystemConfigBundleActivator::stop(IBundleContext* /*context*/) {}

CQkSystemConfigBundleActivator* CQkSystemConfigBundleActivator::GetInstance() noexcept {
    return instance_.load(std::memory_order_acquire);
}
