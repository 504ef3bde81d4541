/*
 * Withdraws a registered service by its name and id. The weak pointer does not keep the registry
 * alive; unregister holds it only during the call.
 */
#include "ServiceRegistration.h"

#include <utility>

namespace meridol::framework {

ServiceRegistration::ServiceRegistration(std::weak_ptr<ServiceRegistry> registry, CString name,
                                         std::uint64_t id)
    : registry_(std::move(registry)), name_(std::move(name)), id_(id) {}

void ServiceRegistration::unregister() {
    if (const std::shared_ptr<ServiceRegistry> registry = registry_.lock())
        registry->UnregisterEntry(name_, id_);
}

}  // namespace meridol::framework
