#pragma once

#include <atl/CString.h>

#include <memory>

#include "meridol/BundleManifest.h"
#include "meridol/Export.h"
#include "meridol/IBundleActivator.h"
#include "meridol/IBundleContext.h"

namespace meridol::framework {

class BundleContext;
class ServiceRegistry;
class SharedLibrary;

// A bundle loaded by a Framework: its library, its own context over the
// framework's registry, and its started activator. Only the Framework makes
// and destroys bundles.
class MERIDOL_API Bundle {
public:
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // The library file it was loaded from.
    const CString& GetPath() const { return path_; }
    const BundleManifest& GetManifest() const { return manifest_; }
    // The context its activator was started with.
    IBundleContext& GetContext();

private:
    friend class Framework;

    // Reads the manifest, loads the library, creates the activator through
    // createObject and starts it. On failure, everything made so far is undone
    // and MeridolException names the file and what went wrong.
    Bundle(const CString& path, std::shared_ptr<ServiceRegistry> registry);
    std::unique_ptr<IBundleActivator> CreateActivator();
    void Start();
    // Stops the activator once; a failure is reported as MeridolException.
    void Stop();

    // Members go in reverse order: the activator is destroyed, then the
    // context withdraws the services published through it, then the library
    // is closed.
    CString path_;
    BundleManifest manifest_;
    std::unique_ptr<SharedLibrary> library_;
    std::unique_ptr<BundleContext> context_;
    std::unique_ptr<IBundleActivator> activator_;
    bool started_ = false;
};

}  // namespace meridol::framework
