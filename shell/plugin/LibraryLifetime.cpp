// What happens when the library is loaded and unloaded: the factory
// registration and the entry routine's notifications, in a fixed order.

#include <meridol/IObject.h>

#include "shell/CQkSystemConfigBundleActivator.h"
#include "shell/Factory.h"
#include "shell/PluginObjectCreator.h"
#include "shell/plugin/DllMain.h"

namespace {

constexpr const char16_t* kActivatorKey =
    u"quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator";

void RegisterFactories() {
    // Lives as long as the library; the factory map only borrows it.
    static meridol::framework::Factory<meridol::framework::IObject, CQkSystemConfigBundleActivator>
        activatorFactory;
    PluginObjectCreator::addFactory(kActivatorKey, &activatorFactory);
}

[[gnu::constructor]] void OnLibraryLoad() {
    RegisterFactories();
    DllMain(nullptr, kDllProcessAttach, nullptr);
}

// The detach notification comes before the factory map goes.
[[gnu::destructor]] void OnLibraryUnload() {
    DllMain(nullptr, kDllProcessDetach, nullptr);
    PluginObjectCreator::releaseInstanceMap();
}

}  // namespace
