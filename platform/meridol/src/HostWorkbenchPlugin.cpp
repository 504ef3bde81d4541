/*
 * Gives out the shared host context as a plain pointer, which callers must not delete.
 */
#include "HostWorkbenchPlugin.h"

#include <utility>

namespace meridol::framework {

HostWorkbenchPlugin::HostWorkbenchPlugin(std::shared_ptr<IBundleContext> context)
    : context_(std::move(context)) {}

IBundleContext* HostWorkbenchPlugin::GetBundleContext() {
    return context_.get();
}

}  // namespace meridol::framework
