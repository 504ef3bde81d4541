#pragma once

#include "meridol/Export.h"
#include "meridol/IBundleContext.h"
#include "meridol/IObject.h"
#include "meridol/share_ptr.h"

namespace rcp::core {

// A UI plug-in of the host; the workbench plug-in is one.
class MERIDOL_API AbstractUIPlugin : public virtual meridol::framework::IObject {
public:
    ~AbstractUIPlugin() override = default;
    // The plug-in's bundle context, owned by the host; null when it has none.
    virtual meridol::framework::IBundleContext* GetBundleContext() = 0;
};

}  // namespace rcp::core

namespace rcp::application {

class MERIDOL_API WorkbenchPlugin {
public:
    // The running workbench plug-in, or an empty pointer when no host runs.
    static loom::share_ptr<rcp::core::AbstractUIPlugin> getDefault();
    // Host side: installs (or, with an empty pointer, removes) the running one.
    static void setDefault(loom::share_ptr<rcp::core::AbstractUIPlugin> plugin);
};

}  // namespace rcp::application
