#pragma once

// Where the configuration files lie: the path table of the host's base
// configuration service. Each configuration object is handed the paths when
// it is made; how the table is found is the maker's business.

#include <atl/CString.h>

#include <functional>
#include <optional>

class ISysPathConfig;

namespace kasys::loading {

// Path-table keys.
inline constexpr const char16_t* kBasicConfigKey = u"基本配置";
inline constexpr const char16_t* kInterfaceConfigKey = u"界面配置";
inline constexpr const char16_t* kDefaultResLibKey = u"默认资源库配置";
inline constexpr const char16_t* kSortConfigKey = u"排序配置";
inline constexpr const char16_t* kFindOrderKey = u"资源检索顺序配置";
inline constexpr const char16_t* kClassificationKey = u"材机分类配置";
inline constexpr const char16_t* kSummaryRulesKey = u"二次汇总规则配置";

class ConfigPaths {
public:
    // Gives the path table at the time of asking, or null when there is none.
    using TableSource = std::function<ISysPathConfig*()>;

    // No table: every look-up gives nothing, and the objects load nothing.
    ConfigPaths() = default;
    explicit ConfigPaths(TableSource source) : source_(std::move(source)) {}
    // The paths of a table that outlives them.
    static ConfigPaths Of(ISysPathConfig& table);

    // The path that the table gives for `key`, asked afresh; nothing when
    // there is no table.
    std::optional<CString> Path(const char16_t* key) const;
    // The file `fileName` of the folder that the table gives for
    // `folderKey`: the folder text with the name appended as it is.
    std::optional<CString> File(const char16_t* folderKey, const char16_t* fileName) const;

private:
    TableSource source_;
};

}  // namespace kasys::loading
