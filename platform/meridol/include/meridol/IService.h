#pragma once

#include "meridol/IObject.h"

namespace meridol::framework {

// Base of every published service.
class MERIDOL_API IService : public virtual IObject {
public:
    ~IService() override = default;
};

}  // namespace meridol::framework
