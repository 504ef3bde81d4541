#pragma once

#include "meridol/IBundleContext.h"
#include "meridol/IObject.h"

namespace meridol::framework {

// Created by the bundle's createObject, started after creation and stopped
// before destruction by the host. Slots: 0 destructor, 1 start, 2 stop.
class MERIDOL_API IBundleActivator : public IObject {
public:
    ~IBundleActivator() override = default;
    virtual void start(IBundleContext* context) = 0;
    virtual void stop(IBundleContext* context) = 0;
};

}  // namespace meridol::framework
