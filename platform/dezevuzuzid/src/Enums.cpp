/*
 * Maps enumeration values to their Chinese display texts and back. Each enumeration has one
 * constant table that serves both directions, searched from the front by the ToText and FromText
 * templates, and the exported functions only pick the table.
 */
#include "dezevuzuzid/Enums.h"

#include <span>
#include <string_view>

namespace {

template <class E>
struct EnumText {
    E value;
    const char16_t* text;
};

// The unknown value has no row in any of the tables. It therefore yields the empty text through
// the fallback of ToText, and an empty text read back yields n. A new enumerator needs a row here
// to be converted either way.
constexpr EnumText<EResourceType> kResourceTypes[] = {
    {ERESOURCE_LABOUR, u"人工"},        {ERESOURCE_MATERIAL, u"材料"},
    {ERESOURCE_MACHINE, u"机械"},       {ERESOURCE_EQUIPMENT, u"设备"},
    {ERESOURCE_MAIN_MATERIAL, u"主材"}, {ERESOURCE_QUOTA, u"定额"},
    {ERESOURCE_BILL, u"清单"},
};

constexpr EnumText<EProjectType> kProjectTypes[] = {
    {EPROJECT_BUILDING, u"建筑工程"},     {EPROJECT_DECORATION, u"装饰工程"},
    {EPROJECT_INSTALLATION, u"安装工程"}, {EPROJECT_MUNICIPAL, u"市政工程"},
    {EPROJECT_GARDEN, u"园林工程"},
};

constexpr EnumText<ESpecType> kSpecTypes[] = {
    {ESPEC_CIVIL, u"土建"},      {ESPEC_DECORATION, u"装饰"}, {ESPEC_PLUMBING, u"给排水"},
    {ESPEC_ELECTRICAL, u"电气"}, {ESPEC_HVAC, u"暖通"},       {ESPEC_MUNICIPAL, u"市政"},
    {ESPEC_GARDEN, u"园林"},
};

constexpr EnumText<EAttType> kAttTypes[] = {
    {EATT_PARTIAL_ITEMS, u"分部分项"}, {EATT_MEASURES, u"措施项目"},
    {EATT_OTHER_ITEMS, u"其他项目"},   {EATT_RESOURCE_TOTAL, u"人材机汇总"},
    {EATT_FEE_TOTAL, u"费用汇总"},
};

// The text of `value`, or the empty text for a value not in the table.
template <class E>
const char16_t* ToText(std::span<const EnumText<E>> table, E value) {
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.text;
    }
    // Both results are string literals, so the pointer stays valid and the caller must not free
    // it.
    return u"";
}

// The value whose text is exactly `text` (null reads as empty), or `n`.
template <class E>
E FromText(std::span<const EnumText<E>> table, const char16_t* text, int n) {
    const std::u16string_view wanted = text ? text : u"";
    for (const auto& entry : table) {
        // With a view on one side this compares characters; two plain pointers would compare
        // addresses.
        if (entry.text == wanted)
            return entry.value;
    }
    return static_cast<E>(n);
}

}  // namespace

// The template argument is written out here and below because it cannot be deduced from an array
// passed as a span.
const char16_t* EResourceTypeToText(EResourceType value) {
    return ToText<EResourceType>(kResourceTypes, value);
}
const char16_t* EProjectTypeToText(EProjectType value) {
    return ToText<EProjectType>(kProjectTypes, value);
}
const char16_t* ESpecTypeToText(ESpecType value) {
    return ToText<ESpecType>(kSpecTypes, value);
}
const char16_t* EAttTypeToText(EAttType value) {
    return ToText<EAttType>(kAttTypes, value);
}

EResourceType TextToEResourceType(const char16_t* text, int n) {
    return FromText<EResourceType>(kResourceTypes, text, n);
}
// Only the full text matches: "装饰工程" gives EPROJECT_DECORATION, while "装饰", a text of ESpecType,
// gives n.
EProjectType TextToEProjectType(const char16_t* text, int n) {
    return FromText<EProjectType>(kProjectTypes, text, n);
}
ESpecType TextToESpecType(const char16_t* text, int n) {
    return FromText<ESpecType>(kSpecTypes, text, n);
}
EAttType TextToEAttType(const char16_t* text, int n) {
    return FromText<EAttType>(kAttTypes, text, n);
}
