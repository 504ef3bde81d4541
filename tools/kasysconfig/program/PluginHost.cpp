/*
 * Brings the plug-in up inside the framework and takes it down again. Construction publishes the
 * base service, loads the bundle and fetches the configuration service from the registry, in that
 * order; Unload drops the service and then the bundle.
 */
#include "tools/kasysconfig/program/PluginHost.h"

#include <meridol/Properties.h>
#include <sysconfig/BaseSysConfigService.h>

#include <utility>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

constexpr const char16_t* kConfigServiceName = u"service_kasysconfigservice";

}  // namespace

PluginHost::PluginHost(const std::string& configRoot, const std::optional<std::string>& pathsFile,
                       const std::string& pluginPath) {
    // The base service is registered first so that it is already there when the plug-in is loaded.
    PublishBaseService(configRoot, pathsFile);
    bundle_ = &framework_.LoadBundle(CString::FromUtf8(pluginPath));
    ObtainService(pluginPath);
}

PluginHost::~PluginHost() {
    try {
        // Exceptions must not leave a destructor. After an earlier Unload bundle_ is null, so the
        // bundle is not unloaded twice.
        Unload();
    } catch (const std::exception&) {
        // Already failing: the framework has logged the activator's failure.
    }
}

void PluginHost::PublishBaseService(const std::string& configRoot,
                                    const std::optional<std::string>& pathsFile) {
    auto* const base = new CBaseSysConfigService(CString::FromUtf8(configRoot));
    // The shared pointer takes over the new object, which covers the throw below; the raw pointer
    // remains for calls that the IService type does not offer.
    const loom::share_ptr<meridol::framework::IService> published(base);
    paths_ = base->GetPathConfig();
    if (pathsFile) {
        CString error;
        // Overrides are read before registration, so a file that fails to load ends construction
        // with nothing published.
        if (!base->LoadOverrides(CString::FromUtf8(*pathsFile), error))
            throw CommandFailure(error.ToUtf8());
    }
    meridol::framework::Properties none;
    framework_.GetContext().registerService(CBaseSysConfigService::kServiceName, published, none);
}

void PluginHost::ObtainService(const std::string& pluginPath) {
    service_ =
        framework_.GetContext().getService(kConfigServiceName).dynamicCast<IKaSysConfigService>();
    // Past this check a constructed host has a service to offer.
    if (!service_)
        throw CommandFailure(pluginPath + ": the plug-in publishes no " +
                             CString(kConfigServiceName).ToUtf8());
}

void PluginHost::Unload() {
    // The service comes from the bundle, so it is let go before the bundle is unloaded.
    service_.release();
    // bundle_ is cleared before the unloading starts, so if that throws, the destructor does not
    // try the same bundle again.
    if (meridol::framework::Bundle* const loaded = std::exchange(bundle_, nullptr))
        framework_.UnloadBundle(*loaded);
}

}  // namespace kasys::tool
