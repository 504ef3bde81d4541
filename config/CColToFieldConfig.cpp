#include "config/CColToFieldConfig.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/StringToolkit.h>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

using kasys::config::EmptyGroupKey;
using kasys::config::ReadKeyedGroups;
using kasys::config::RepeatedGroup;
using kasys::config::StoreAttrPair;

namespace {

constexpr const char16_t* kDefaultGroup = u"其他";
constexpr const char16_t* kEquipmentGroup = u"设备性材料";

}  // namespace

void CColToFieldConfig::Load() {
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kBasicConfigKey, kasys::config::kColToFieldFileName);
    if (path)
        LoadFile(*path);
}

void CColToFieldConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    // A repeated column takes the later field name and keeps its place.
    ReadKeyedGroups(document.GetElementRoot(), u"Type", types_, RepeatedGroup::kMerge,
                    EmptyGroupKey::kKeep, [](ColumnTable& columns, loom::access::CXmlElement& row) {
                        StoreAttrPair(columns, row, u"Col", u"Field");
                    });
}

CString CColToFieldConfig::GroupOf(const CString& type) {
    return type.IsEmpty() ? CString(kDefaultGroup) : type;
}

bool CColToFieldConfig::ColToField(CString& name, CString type, bool isEquipment) {
    const ColumnTable* columns =
        types_.Find(isEquipment ? CString(kEquipmentGroup) : GroupOf(type));
    if (!columns)
        return false;
    const CString* field = columns->Find(name);
    if (!field)
        return false;
    name = *field;
    return true;
}

bool CColToFieldConfig::FieldToCol(CString& name, CString type) {
    const ColumnTable* columns = types_.Find(GroupOf(type));
    if (!columns)
        return false;
    for (const auto& entry : *columns) {
        if (loom::commkit::DataConvert::StringEqual(name, entry.value)) {
            name = entry.key;
            return true;
        }
    }
    return false;
}
