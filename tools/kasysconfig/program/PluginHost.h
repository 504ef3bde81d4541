#pragma once

// The host side of the program: a running framework with the base
// configuration service, the plug-in loaded from its library file, and the
// plug-in's configuration service as a client plug-in obtains it.

#include <atl/CString.h>
#include <meridol/Framework.h>
#include <meridol/share_ptr.h>

#include <optional>
#include <string>

#include <sysconfig/BaseSysPathConfig.h>

#include "service/IKaSysConfigService.h"

namespace kasys::tool {

class PluginHost {
public:
    // Starts the framework, publishes the base configuration service over
    // `configRoot` (with the overrides of `pathsFile`, if given) and loads the
    // plug-in. CommandFailure when the overrides cannot be read or the plug-in
    // publishes no configuration service; MeridolException naming the file
    // when the plug-in cannot be loaded.
    PluginHost(const std::string& configRoot, const std::optional<std::string>& pathsFile,
               const std::string& pluginPath);
    // Unloads the plug-in if Unload has not.
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    IKaSysConfigService& Service() { return *service_; }
    // The base configuration service's path table.
    CBaseSysPathConfig& Paths() { return *paths_; }

    // Drops the program's reference to the service, then unloads the plug-in as
    // the host does (stop, destroy the activator, withdraw its services, close
    // the library). MeridolException when the activator's stop fails.
    void Unload();

private:
    void PublishBaseService(const std::string& configRoot,
                            const std::optional<std::string>& pathsFile);
    void ObtainService(const std::string& pluginPath);

    meridol::framework::Framework framework_;
    meridol::framework::Bundle* bundle_ = nullptr;
    loom::share_ptr<IKaSysConfigService> service_;
    CBaseSysPathConfig* paths_ = nullptr;  // owned by the published base service
};

}  // namespace kasys::tool
