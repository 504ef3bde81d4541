#include "UnitListActivator.h"

#include <meridol/LoggerFactory.h>
#include <meridol/MeridolException.h>
#include <meridol/share_ptr.h>
#include <service/IKaSysConfigService.h>

#include "UnitReport.h"

void UnitListActivator::start(meridol::framework::IBundleContext* context) {
    // The reference is held only while the list is read: the configuration
    // objects are the service's, borrowed for the call.
    const loom::share_ptr<IKaSysConfigService> config =
        context->getService(kConfigServiceName).dynamicCast<IKaSysConfigService>();
    if (!config)
        throw meridol::framework::MeridolException(u"no IKaSysConfigService published");
    meridol::framework::LoggerFactory::getLogger(kLoggerName).log(3, DefaultUnits(*config));
}

void UnitListActivator::stop(meridol::framework::IBundleContext* /*context*/) {}
