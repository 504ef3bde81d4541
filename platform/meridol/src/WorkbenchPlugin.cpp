#include <meridol/Workbench.h>

#include <mutex>
#include <utility>

namespace rcp::application {

namespace {

struct DefaultPlugin {
    std::mutex lock;
    loom::share_ptr<rcp::core::AbstractUIPlugin> plugin;
};

// Never destroyed: bundles may ask for it from their unload code, after the
// framework library's own static objects have gone.
DefaultPlugin& TheDefault() {
    static DefaultPlugin* const instance = new DefaultPlugin;
    return *instance;
}

}  // namespace

loom::share_ptr<rcp::core::AbstractUIPlugin> WorkbenchPlugin::getDefault() {
    DefaultPlugin& current = TheDefault();
    std::lock_guard guard(current.lock);
    return current.plugin;
}

void WorkbenchPlugin::setDefault(loom::share_ptr<rcp::core::AbstractUIPlugin> plugin) {
    DefaultPlugin& current = TheDefault();
    std::unique_lock guard(current.lock);
    current.plugin.swap(plugin);
    guard.unlock();
    // `plugin` now holds the one replaced, released outside the lock.
}

}  // namespace rcp::application
