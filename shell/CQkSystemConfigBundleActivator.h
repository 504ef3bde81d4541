#pragma once

#include <meridol/IBundleActivator.h>
#include <meridol/IBundleContext.h>

#include <atomic>

#include "loading/ConfigPaths.h"
#include "shell/CSecurityService.h"

// The bundle's activator: start publishes the configuration service as
// "service_kasysconfigservice". The most recently constructed activator is the
// process-wide one, through whose locator the service's objects find the path
// table of the base configuration service.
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

    // Where the configuration files lie: the path table of the base
    // configuration service, found afresh at each look-up through the locator
    // of the process-wide activator. Nothing while there is no activator, no
    // base service or no table.
    static kasys::loading::ConfigPaths LocatedConfigPaths();

private:
    static std::atomic<CQkSystemConfigBundleActivator*> instance_;
};
