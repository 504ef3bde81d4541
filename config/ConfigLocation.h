#pragma once

// Where the configuration files lie: the host's base configuration service,
// found through the activator's service locator.

#include <atl/CString.h>

#include <optional>

namespace kasys::config {

// Path-table keys.
inline constexpr const char16_t* kBasicConfigKey = u"基本配置";
inline constexpr const char16_t* kInterfaceConfigKey = u"界面配置";
inline constexpr const char16_t* kDefaultResLibKey = u"默认资源库配置";
inline constexpr const char16_t* kSortConfigKey = u"排序配置";
inline constexpr const char16_t* kFindOrderKey = u"资源检索顺序配置";
inline constexpr const char16_t* kClassificationKey = u"材机分类配置";
inline constexpr const char16_t* kSummaryRulesKey = u"二次汇总规则配置";

// The path that the host's path table gives for `key`, asked afresh: the
// process-wide activator's locator finds "service_sysconfigservice", then
// GetPathConfig()->GetPath(key). Nothing when there is no activator, no base
// service or no path table: the loader then loads nothing.
std::optional<CString> LookUpConfigPath(const char16_t* key);

// The file `fileName` of the folder that the path table gives for `folderKey`:
// the folder text with the name appended as it is. Nothing when
// LookUpConfigPath gives nothing.
std::optional<CString> LookUpConfigFile(const char16_t* folderKey, const char16_t* fileName);

}  // namespace kasys::config
