#include "shell/CQkSystemConfigBundleActivator.h"

#include <meridol/Properties.h>
#include <meridol/share_ptr.h>

#include "service/CSysConfigService.h"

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

void CQkSystemConfigBundleActivator::start(IBundleContext* context) {
    const loom::share_ptr<IService> service(new CSysConfigService());
    meridol::framework::Properties properties;
    // The host keeps its own reference; the registration handle is not needed.
    context->registerService(u"service_kasysconfigservice", service, properties);
}

void CQkSystemConfigBundleActivator::stop(IBundleContext* /*context*/) {}

CQkSystemConfigBundleActivator* CQkSystemConfigBundleActivator::GetInstance() noexcept {
    return instance_.load(std::memory_order_acquire);
}
