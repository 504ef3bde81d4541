#pragma once

// Names of the configuration files, as the loaders append them to the folder
// that the host's path table gives (ConfigPaths.h). The checker of the host
// program builds its paths from the same names.

namespace kasys::loading {

// Under the basic-configuration folder.
inline constexpr const char16_t* kUnitFileName = u"单位下拉菜单配置.xml";
inline constexpr const char16_t* kColToFieldFileName = u"列名属性名对应配置.xml";
inline constexpr const char16_t* kRememberedPathFileName = u"记忆路径配置.xml";
inline constexpr const char16_t* kStandardUnitFileName = u"标准单位转换配置.xml";
inline constexpr const char16_t* kStdRatHeadFileName = u"标准定额编号前缀.xml";

// Joined to their folder with a separator of their own.
inline constexpr const char16_t* kRelateFileName = u"\\关联库规则配置.xml";  // basic
inline constexpr const char16_t* kListColumnFileName =
    u"\\标准配置\\列配置\\工程量.xml";  // interface

// Under the classification folder.
inline constexpr const char16_t* kClassificationFileName = u"材机分类配置.xmdx";

// Under the summary-rules folder.
inline constexpr const char16_t* kSummaryRuleFileName = u"资源二次汇总配置.xml";
inline constexpr const char16_t* kLaborRuleFileName = u"人工二次汇总配置.xml";

}  // namespace kasys::loading
