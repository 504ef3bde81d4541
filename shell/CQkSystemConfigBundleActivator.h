#pragma once

#include <meridol/IBundleActivator.h>
#include <meridol/IBundleContext.h>

#include <atomic>

#include "shell/CSecurityService.h"

// The bundle's activator: start publishes the configuration service as
// "service_kasysconfigservice". The most recently constructed activator is the
// process-wide one, through which the configuration loaders reach the locator.
class CQkSystemConfigBundleActivator : public meridol::framework::IBundleActivator,
                                       public CSecurityService {
public:
    CQkSystemConfigBundleActivator();
    ~CQkSystemConfigBundleActivator() override;

    void start(meridol::framework::IBundleContext* context) override;
    // Unregisters nothing: the service stays published until the host drops it.
    void stop(meridol::framework::IBundleContext* context) override;

    // The process-wide activator, or null when none lives.
    static CQkSystemConfigBundleActivator* GetInstance() noexcept;

private:
    static std::atomic<CQkSystemConfigBundleActivator*> instance_;
};
