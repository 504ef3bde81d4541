#pragma once

// Element and attribute names of the classification file, as the XMDX reader
// takes them: 8-bit text in code page 936 (GBK).

namespace kasys::loading {

inline constexpr const char* kCatalogElement = "Catalog";
inline constexpr const char* kCategoryElement = "Category";

inline constexpr const char* kClassifyIdAttr = "\xB7\xD6\xC0\xE0ID";                 // 分类ID
inline constexpr const char* kNameAttr = "\xC3\xFB\xB3\xC6";                         // 名称
inline constexpr const char* kSummaryNameAttr = "\xBB\xE3\xD7\xDC\xC3\xFB\xB3\xC6";  // 汇总名称
inline constexpr const char* kUnitAttr = "\xB5\xA5\xCE\xBB";                         // 单位
inline constexpr const char* kPriceAttr = "\xB5\xA5\xBC\xDB";                        // 单价
inline constexpr const char* kConvertUnitAttr = "\xBB\xBB\xCB\xE3\xB5\xA5\xCE\xBB";  // 换算单位
inline constexpr const char* kConvertFactorAttr = "\xBB\xBB\xCB\xE3\xCF\xB5\xCA\xFD";  // 换算系数
inline constexpr const char* kCodeAttr = "\xB1\xE0\xBA\xC5";                           // 编号
// Carried for people; no loader reads it.
inline constexpr const char* kVersionAttr = "\xB0\xE6\xB1\xBE";  // 版本

}  // namespace kasys::loading
