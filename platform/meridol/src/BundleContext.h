#pragma once

#include <atl/CString.h>
#include <meridol/IBundleContext.h>

#include <memory>

#include "ServiceRegistry.h"

namespace meridol::framework {

// A view of the framework's registry. The host has one context of its own;
// each loaded bundle gets another. The services published through a context
// are withdrawn when the context goes, so a bundle's services never outlive
// the code of its library.
class BundleContext : public IBundleContext {
public:
    BundleContext(CString symbolicName, std::shared_ptr<ServiceRegistry> registry);
    ~BundleContext() override;
    BundleContext(const BundleContext&) = delete;
    BundleContext& operator=(const BundleContext&) = delete;

    CString getSymbolicName() const override;
    loom::share_ptr<IServiceRegistration> registerService(const char16_t* name,
                                                          loom::share_ptr<IService> service,
                                                          Properties& properties) override;
    bool unregisterService(const char16_t* name) override;
    bool hasService(const char16_t* name) const override;
    loom::share_ptr<IService> getService(const char16_t* name) override;

private:
    CString symbolicName_;
    std::shared_ptr<ServiceRegistry> registry_;
};

}  // namespace meridol::framework
