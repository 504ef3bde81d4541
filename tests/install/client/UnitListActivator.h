#pragma once

#include <meridol/IBundleActivator.h>

// On start, takes the configuration service that the KaSystemConfig plug-in
// published and logs the default unit list on the "UnitListClient" logger;
// throws when the service is missing or is not an IKaSysConfigService.
class UnitListActivator : public meridol::framework::IBundleActivator {
public:
    static constexpr const char16_t* kClassKey = u"kasys.example.unitlistactivator";
    static constexpr const char16_t* kLoggerName = u"UnitListClient";
    static constexpr const char16_t* kConfigServiceName = u"service_kasysconfigservice";

    void start(meridol::framework::IBundleContext* context) override;
    void stop(meridol::framework::IBundleContext* context) override;
};
