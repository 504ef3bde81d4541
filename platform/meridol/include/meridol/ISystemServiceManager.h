#pragma once

#include <atl/CString.h>

#include "meridol/IService.h"

namespace meridol::framework {

// The host's service manager, published as "SystemServiceManager".
// Slot 0: getService, a plain pointer owned by the host, null when absent.
class MERIDOL_API ISystemServiceManager : public virtual IService {
public:
    virtual IService* getService(const CString& name) = 0;
};

}  // namespace meridol::framework
