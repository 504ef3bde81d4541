#pragma once

// The application's enumerations and their display texts. Value 0 of each is
// "unknown", with the empty text. A forward conversion gives the empty text for
// a value it does not know; a reverse conversion returns `n` for a text it does
// not know.

#include "dezevuzuzid/Export.h"

enum EResourceType {
    ERESOURCE_UNKNOWN = 0,
    ERESOURCE_LABOUR = 1,         // 人工
    ERESOURCE_MATERIAL = 2,       // 材料
    ERESOURCE_MACHINE = 3,        // 机械
    ERESOURCE_EQUIPMENT = 4,      // 设备
    ERESOURCE_MAIN_MATERIAL = 5,  // 主材
    ERESOURCE_QUOTA = 6,          // 定额
    ERESOURCE_BILL = 7,           // 清单
};

enum EProjectType {
    EPROJECT_UNKNOWN = 0,
    EPROJECT_BUILDING = 1,     // 建筑工程
    EPROJECT_DECORATION = 2,   // 装饰工程
    EPROJECT_INSTALLATION = 3, // 安装工程
    EPROJECT_MUNICIPAL = 4,    // 市政工程
    EPROJECT_GARDEN = 5,       // 园林工程
};

enum ESpecType {
    ESPEC_UNKNOWN = 0,
    ESPEC_CIVIL = 1,        // 土建
    ESPEC_DECORATION = 2,   // 装饰
    ESPEC_PLUMBING = 3,     // 给排水
    ESPEC_ELECTRICAL = 4,   // 电气
    ESPEC_HVAC = 5,         // 暖通
    ESPEC_MUNICIPAL = 6,    // 市政
    ESPEC_GARDEN = 7,       // 园林
};

enum EAttType {
    EATT_UNKNOWN = 0,
    EATT_PARTIAL_ITEMS = 1,   // 分部分项
    EATT_MEASURES = 2,        // 措施项目
    EATT_OTHER_ITEMS = 3,     // 其他项目
    EATT_RESOURCE_TOTAL = 4,  // 人材机汇总
    EATT_FEE_TOTAL = 5,       // 费用汇总
};

DEZEVUZUZID_API const char16_t* EResourceTypeToText(EResourceType value);
DEZEVUZUZID_API const char16_t* EProjectTypeToText(EProjectType value);
DEZEVUZUZID_API const char16_t* ESpecTypeToText(ESpecType value);
DEZEVUZUZID_API const char16_t* EAttTypeToText(EAttType value);

// A null text reads as the empty text.
DEZEVUZUZID_API EResourceType TextToEResourceType(const char16_t* text, int n);
DEZEVUZUZID_API EProjectType TextToEProjectType(const char16_t* text, int n);
DEZEVUZUZID_API ESpecType TextToESpecType(const char16_t* text, int n);
DEZEVUZUZID_API EAttType TextToEAttType(const char16_t* text, int n);
