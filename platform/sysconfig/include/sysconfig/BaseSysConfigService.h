#pragma once

#include <atl/CString.h>

#include "sysconfig/BaseSysPathConfig.h"
#include "sysconfig/Export.h"
#include "sysconfig/ISysConfigService.h"

// The base system-configuration service of the host: a path table over one
// configuration root folder, which a `key=path` file can override.
class SYSCONFIG_API CBaseSysConfigService : public ISysConfigService {
public:
    // The name it is published under.
    static constexpr const char16_t* kServiceName = u"service_sysconfigservice";

    explicit CBaseSysConfigService(const CString& root);

    CString GetServiceName() const override;
    // The path table, owned by the service.
    CBaseSysPathConfig* GetPathConfig() override;

    // See CBaseSysPathConfig::LoadOverrides.
    bool LoadOverrides(const CString& file, CString& error);

private:
    CBaseSysPathConfig paths_;
};
