/*
 * Finds host services by name and remembers the ones it found. getService tries the cache first,
 * then the host, and casts the result to the requested interface. The host is asked through the
 * service manager when one was found, otherwise through the workbench's bundle context.
 */
#include "shell/CSecurityService.h"

#include <meridol/Workbench.h>
#include <meridol/share_ptr.h>

using meridol::framework::IBundleContext;
using meridol::framework::IService;
using meridol::framework::ISystemServiceManager;

namespace {

constexpr const char16_t* kServiceManagerName = u"SystemServiceManager";

// The service that the workbench plug-in's bundle context publishes under
// `name`; empty when there is no workbench plug-in, no context or no service.
loom::share_ptr<IService> GetFromBundleContext(const char16_t* name) {
    const loom::share_ptr<rcp::core::AbstractUIPlugin> workbench =
        rcp::application::WorkbenchPlugin::getDefault();
    if (!workbench)
        return {};
    IBundleContext* const context = workbench->GetBundleContext();
    if (!context)
        return {};
    return context->getService(name);
}

}  // namespace

void CSecurityService::getService(ISysConfigService*& service, CString name) {
    IService* found = findCached(name);
    if (!found) {
        found = findInHost(name);
        if (found)
            addToCache(name, found);
    }
    // The cast comes after caching, so a service of another type stays cached and gives null on
    // later calls too; a null pointer casts to null.
    service = dynamic_cast<ISysConfigService*>(found);
}

IService* CSecurityService::findCached(const CString& name) {
    const int index = indexOfCached(name);
    if (index < 0)
        return nullptr;
    // indexOfCached has released lock_ by now, but the index still fits because entries are only
    // appended, never removed.
    loom::commkit::CCriticalSectionSync guard(lock_);
    return services_[index];
}

int CSecurityService::indexOfCached(const CString& name) {
    loom::commkit::CCriticalSectionSync guard(lock_);
    for (int i = 0; i < names_.GetSize(); ++i) {
        if (names_[i] == name)
            return i;
    }
    return -1;
}

void CSecurityService::addToCache(const CString& name, IService* found) {
    loom::commkit::CCriticalSectionSync guard(lock_);
    // Both arrays grow under one lock, so a name and its service share the same index.
    names_.Add(name);
    services_.Add(found);
}

IService* CSecurityService::findInHost(const CString& name) {
    lookUpServiceManagerOnce();
    if (ISystemServiceManager* const manager = serviceManager_.load(std::memory_order_acquire)) {
        return manager->getService(name);
    }
    return GetFromBundleContext(name).get();
}

void CSecurityService::lookUpServiceManagerOnce() {
    if (serviceManager_.load(std::memory_order_acquire) != nullptr)
        return;
    // exchange returns the old flag, so one caller gets false and goes on. If its look-up finds no
    // manager, the pointer stays null and findInHost keeps using the bundle context.
    if (serviceManagerTried_.exchange(true, std::memory_order_acq_rel))
        return;
    const loom::share_ptr<IService> found = GetFromBundleContext(kServiceManagerName);
    serviceManager_.store(dynamic_cast<ISystemServiceManager*>(found.get()),
                          std::memory_order_release);
}
