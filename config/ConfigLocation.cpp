/*
 * Walks from the plug-in's activator to the host's path table, testing each pointer before the
 * next step uses it, and builds file paths on that lookup.
 */
#include "config/ConfigLocation.h"

#include <sysconfig/ISysConfigService.h>

#include "shell/CQkSystemConfigBundleActivator.h"

namespace kasys::config {

std::optional<CString> LookUpConfigPath(const char16_t* key) {
    CQkSystemConfigBundleActivator* const activator = CQkSystemConfigBundleActivator::GetInstance();
    if (!activator)
        return std::nullopt;
    ISysConfigService* service = nullptr;
    activator->getService(service, u"service_sysconfigservice");
    if (!service)
        return std::nullopt;
    ISysPathConfig* const paths = service->GetPathConfig();
    if (!paths)
        return std::nullopt;
    return paths->GetPath(key);
}

std::optional<CString> LookUpConfigFile(const char16_t* folderKey, const char16_t* fileName) {
    std::optional<CString> folder = LookUpConfigPath(folderKey);
    // No separator is inserted, so the folder text has to end in one already.
    if (folder)
        *folder += fileName;
    return folder;
}

}  // namespace kasys::config
