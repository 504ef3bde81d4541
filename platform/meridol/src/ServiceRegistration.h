#pragma once

#include <atl/CString.h>
#include <meridol/IBundleContext.h>

#include <cstdint>
#include <memory>

#include "ServiceRegistry.h"

namespace meridol::framework {

// The handle of one registerService call. unregister() withdraws the entry it
// made, and only that one: once the name has been published anew, or the
// framework has gone, it does nothing.
class ServiceRegistration : public IServiceRegistration {
public:
    ServiceRegistration(std::weak_ptr<ServiceRegistry> registry, CString name, std::uint64_t id);
    void unregister() override;

private:
    std::weak_ptr<ServiceRegistry> registry_;
    CString name_;
    std::uint64_t id_;
};

}  // namespace meridol::framework
