#include "config/CUnitConfig.h"

#include <loom/access/XmlDocument.h>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

namespace {

constexpr const char16_t* kDefaultGroup = u"默认";
constexpr const char16_t* kNameAttribute = u"Name";

}  // namespace

void CUnitConfig::Load() {
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kBasicConfigKey, kasys::config::kUnitFileName);
    if (path)
        LoadFile(*path);
}

void CUnitConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    kasys::config::ForEachKeyedGroup(
        document.GetElementRoot(), kNameAttribute,
        [this](const CString& group, loom::access::CXmlElement&) {
            return &groups_.FindOrAdd(group);
        },
        [](CSimpleArray<CString>& units, loom::access::CXmlElement& unit) {
            units.Add(kasys::config::Attr(unit, kNameAttribute));
        });
}

bool CUnitConfig::GetUnitList(CSimpleArray<CString>& units, CString group) {
    if (group.IsEmpty())
        group = kDefaultGroup;
    const CSimpleArray<CString>* const stored = groups_.Find(group);
    if (!stored)
        return false;
    units = *stored;
    return true;
}
