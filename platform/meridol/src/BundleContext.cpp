/*
 * Passes one bundle's service calls on to the shared registry. Each registration carries this
 * context's address as its owner, and the destructor withdraws services by that address. Lookup
 * and unregistering pass the name alone, without the owner.
 */
#include "BundleContext.h"

#include <utility>

#include "ServiceRegistration.h"

namespace meridol::framework {

BundleContext::BundleContext(CString symbolicName, std::shared_ptr<ServiceRegistry> registry)
    : symbolicName_(std::move(symbolicName)), registry_(std::move(registry)) {}

BundleContext::~BundleContext() {
    registry_->UnregisterAllOf(this);
}

CString BundleContext::getSymbolicName() const {
    return symbolicName_;
}

loom::share_ptr<IServiceRegistration> BundleContext::registerService(
    const char16_t* name, loom::share_ptr<IService> service, Properties& /*properties*/) {
    // An empty service registers nothing and gives an empty registration, so callers must test the
    // result before using it.
    if (!service)
        return {};
    const CString key(name);
    const std::uint64_t id = registry_->Register(key, std::move(service), this);
    return loom::share_ptr<IServiceRegistration>(new ServiceRegistration(registry_, key, id));
}

bool BundleContext::unregisterService(const char16_t* name) {
    return registry_->Unregister(CString(name));
}

bool BundleContext::hasService(const char16_t* name) const {
    return registry_->Has(CString(name));
}

loom::share_ptr<IService> BundleContext::getService(const char16_t* name) {
    return registry_->Get(CString(name));
}

}  // namespace meridol::framework
