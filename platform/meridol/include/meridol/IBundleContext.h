#pragma once

#include <atl/CString.h>

#include "meridol/IObject.h"
#include "meridol/IService.h"
#include "meridol/Properties.h"
#include "meridol/share_ptr.h"

namespace meridol::framework {

// The handle that registerService returns; unregister() withdraws the service.
class MERIDOL_API IServiceRegistration : public virtual IObject {
public:
    ~IServiceRegistration() override = default;
    virtual void unregister() = 0;
};

// What a bundle sees of the framework. Slot order is part of the contract:
// 0 destructor, 1 getSymbolicName, 2 registerService, 3 unregisterService,
// 4 hasService, 5 getService.
class MERIDOL_API IBundleContext {
public:
    virtual ~IBundleContext() = default;
    // Symbolic name of the bundle this context belongs to (empty for the host's own).
    virtual CString getSymbolicName() const = 0;
    // Publishes `service` under `name`, replacing an earlier service of that name.
    // The framework keeps its own reference until the service is unregistered
    // or the framework shuts down.
    virtual loom::share_ptr<IServiceRegistration> registerService(
        const char16_t* name, loom::share_ptr<IService> service, Properties& properties) = 0;
    // Withdraws the service published under `name`; false when there is none.
    virtual bool unregisterService(const char16_t* name) = 0;
    virtual bool hasService(const char16_t* name) const = 0;
    // A reference to the service published under `name`, empty when there is none.
    virtual loom::share_ptr<IService> getService(const char16_t* name) = 0;
};

}  // namespace meridol::framework
