#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>
#include <loom/commkit/CriticalSection.h>
#include <meridol/IBundleContext.h>
#include <meridol/IService.h>
#include <meridol/ISystemServiceManager.h>
#include <sysconfig/ISysConfigService.h>

#include <atomic>

// The plug-in's service locator. It finds host services through the host's
// "SystemServiceManager" (looked up once) or, without one, through the
// workbench plug-in's bundle context, and caches every service it found.
// Cached services are borrowed from the host: never owned, never released.
class CSecurityService {
public:
    CSecurityService() = default;
    CSecurityService(const CSecurityService&) = delete;
    CSecurityService& operator=(const CSecurityService&) = delete;

    // Stores in `service` the host service published under `name` as an
    // ISysConfigService, or null when there is none or it is of another type.
    // A name that was found is never asked for again; one that was not is
    // asked for at the next call.
    void getService(ISysConfigService*& service, CString name);

private:
    meridol::framework::IService* findCached(const CString& name);
    int indexOfCached(const CString& name);
    void addToCache(const CString& name, meridol::framework::IService* found);
    meridol::framework::IService* findInHost(const CString& name);
    void lookUpServiceManagerOnce();

    loom::commkit::CCriticalSectionHandle lock_;
    CSimpleArray<CString> names_;
    CSimpleArray<meridol::framework::IService*> services_;
    // Read outside the lock: the first caller to set the flag makes the one
    // look-up; callers that find it set go on without the manager.
    std::atomic<meridol::framework::ISystemServiceManager*> serviceManager_{nullptr};
    std::atomic<bool> serviceManagerTried_{false};
};
