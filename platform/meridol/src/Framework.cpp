/*
 * Runs the host side: it sets up one service registry with the host's context, publishes the
 * service manager there and installs a default workbench plug-in, then loads and unloads bundles
 * that share the registry. Shut-down goes the other way: bundles first, then the registry's
 * services, then the default plug-in.
 */
#include <meridol/Framework.h>
#include <meridol/LoggerFactory.h>
#include <meridol/MeridolException.h>
#include <meridol/Properties.h>

#include <algorithm>
#include <utility>

#include "BundleContext.h"
#include "HostWorkbenchPlugin.h"
#include "ServiceRegistry.h"
#include "SystemServiceManager.h"

namespace meridol::framework {

namespace {

constexpr const char16_t* kServiceManagerName = u"SystemServiceManager";
// Failures that shut-down cannot report otherwise are logged here.
constexpr const char16_t* kFrameworkLogger = u"Meridol";
constexpr int kErrorLevel = 4;

}  // namespace

Framework::Framework()
    : registry_(std::make_shared<ServiceRegistry>()),
      context_(std::make_shared<BundleContext>(CString(), registry_)),
      workbench_(new HostWorkbenchPlugin(context_)) {
    Properties none;
    context_->registerService(kServiceManagerName,
                              loom::share_ptr<IService>(new SystemServiceManager(registry_)), none);
    rcp::application::WorkbenchPlugin::setDefault(workbench_);
}

Framework::~Framework() {
    UnloadAllBundles();
    registry_->Clear();
    // The default is removed only if it is still this framework's plug-in, so one installed later
    // by someone else stays.
    if (rcp::application::WorkbenchPlugin::getDefault().get() == workbench_.get())
        rcp::application::WorkbenchPlugin::setDefault({});
}

IBundleContext& Framework::GetContext() {
    return *context_;
}

Bundle& Framework::LoadBundle(const CString& libraryPath) {
    // The constructor also starts the bundle; if it throws, nothing has been added to bundles_.
    bundles_.push_back(std::unique_ptr<Bundle>(new Bundle(libraryPath, registry_)));
    return *bundles_.back();
}

void Framework::UnloadBundle(Bundle& bundle) {
    const auto it =
        std::find_if(bundles_.begin(), bundles_.end(),
                     [&](const std::unique_ptr<Bundle>& b) { return b.get() == &bundle; });
    if (it == bundles_.end())
        throw MeridolException(bundle.GetPath() + u": bundle not loaded by this framework");
    // The bundle leaves the list before Stop can throw, and is destroyed on return either way, so
    // the caller's reference is dead afterwards.
    const std::unique_ptr<Bundle> unloading = std::move(*it);
    bundles_.erase(it);
    unloading->Stop();  // on failure, `unloading` still destroys the bundle
}

void Framework::UnloadAllBundles() noexcept {
    while (!bundles_.empty()) {
        try {
            // The bundle loaded last is stopped first. Stop turns what the activator throws into
            // MeridolException, which is logged because this function must not throw.
            bundles_.back()->Stop();
        } catch (const MeridolException& error) {
            LoggerFactory::getLogger(kFrameworkLogger).log(kErrorLevel, error.message());
        }
        bundles_.pop_back();
    }
}

}  // namespace meridol::framework
