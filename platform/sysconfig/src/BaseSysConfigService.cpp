/*
 * Exposes a path table that is a member of the service, so the pointer from GetPathConfig lasts
 * exactly as long as the service.
 */
#include <sysconfig/BaseSysConfigService.h>

CBaseSysConfigService::CBaseSysConfigService(const CString& root) : paths_(root) {}

CString CBaseSysConfigService::GetServiceName() const {
    return kServiceName;
}

CBaseSysPathConfig* CBaseSysConfigService::GetPathConfig() {
    return &paths_;
}

bool CBaseSysConfigService::LoadOverrides(const CString& file, CString& error) {
    return paths_.LoadOverrides(file, error);
}
