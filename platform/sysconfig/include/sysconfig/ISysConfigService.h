#pragma once

#include <atl/CString.h>
#include <meridol/IService.h>

// The base system-configuration service, published as "service_sysconfigservice".

// Path table: the folder or file path of each configuration key.
// Slots: 0 destructor, 1 GetRoot, 2 SetPath, 3 GetPath.
class MERIDOL_API ISysPathConfig {
public:
    virtual ~ISysPathConfig() = default;
    // The configuration root folder the defaults are taken from.
    virtual CString GetRoot() const = 0;
    // Overrides the path of `key` for the rest of the service's life.
    virtual void SetPath(const char16_t* key, const char16_t* path) = 0;
    // The path of `key`; the empty text for a key the table does not know.
    virtual CString GetPath(const char16_t* key) = 0;
};

// Slots: 0 GetServiceName, 1 GetPathConfig.
class MERIDOL_API ISysConfigService : public virtual meridol::framework::IService {
public:
    virtual CString GetServiceName() const = 0;
    // The path table, owned by the service.
    virtual ISysPathConfig* GetPathConfig() = 0;
};
