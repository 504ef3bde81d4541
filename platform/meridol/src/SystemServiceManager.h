#pragma once

#include <atl/CString.h>
#include <meridol/ISystemServiceManager.h>

#include <memory>

#include "ServiceRegistry.h"

namespace meridol::framework {

// The host's "SystemServiceManager": plain look-ups in the registry. It is
// itself published there, so it holds the registry weakly.
class SystemServiceManager : public ISystemServiceManager {
public:
    explicit SystemServiceManager(std::weak_ptr<ServiceRegistry> registry);
    // The published service of that name, owned by the registry; null when
    // there is none or the framework has gone.
    IService* getService(const CString& name) override;

private:
    std::weak_ptr<ServiceRegistry> registry_;
};

}  // namespace meridol::framework
