#pragma once

#include <atl/CString.h>

#include <memory>
#include <vector>

#include "meridol/Bundle.h"
#include "meridol/BundleManifest.h"
#include "meridol/Export.h"
#include "meridol/IBundleContext.h"
#include "meridol/Workbench.h"

namespace meridol::framework {

class BundleContext;
class ServiceRegistry;

// A running host. Constructing it creates the service registry and the
// host's own context, publishes "SystemServiceManager" and installs the
// workbench plug-in (WorkbenchPlugin::getDefault()). Destroying it unloads
// the bundles in reverse order of loading, withdraws every service (dropping
// the registry's references) and removes the workbench plug-in it installed.
// Bundles are loaded and unloaded from one thread; the context and the
// registry may be used from any thread.
class MERIDOL_API Framework {
public:
    Framework();
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The host's own context (empty symbolic name).
    IBundleContext& GetContext();

    // Reads the manifest from the library file, loads the library, asks its
    // createObject for the manifest's Bundle-Activator and starts the
    // activator with the bundle's context. The bundle stays loaded until
    // UnloadBundle or the framework's end. Throws MeridolException naming the
    // file and what went wrong; nothing stays loaded then.
    Bundle& LoadBundle(const CString& libraryPath);

    // Stops the activator, destroys it, withdraws the services published
    // through the bundle's context and closes the library. `bundle` is gone
    // afterwards, also when the activator's stop throws: that failure is then
    // reported as MeridolException. Throws MeridolException as well for a
    // bundle that this framework has not loaded.
    void UnloadBundle(Bundle& bundle);

private:
    void UnloadAllBundles() noexcept;

    std::shared_ptr<ServiceRegistry> registry_;
    std::shared_ptr<BundleContext> context_;
    loom::share_ptr<rcp::core::AbstractUIPlugin> workbench_;
    std::vector<std::unique_ptr<Bundle>> bundles_;
};

}  // namespace meridol::framework
