#pragma once

#include <meridol/IBundleContext.h>
#include <meridol/Workbench.h>

#include <memory>

namespace meridol::framework {

// The workbench plug-in that a running framework installs as the default. It
// shares the host's context, which therefore lives as long as the plug-in.
class HostWorkbenchPlugin : public rcp::core::AbstractUIPlugin {
public:
    explicit HostWorkbenchPlugin(std::shared_ptr<IBundleContext> context);
    IBundleContext* GetBundleContext() override;

private:
    std::shared_ptr<IBundleContext> context_;
};

}  // namespace meridol::framework
