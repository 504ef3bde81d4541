/*
 * Loads groups of column and field names from a configuration file and translates between the two.
 * Load fills types_, passing texts_ along for the texts, and both look-ups first turn the type
 * into a group key, then search that group's table. GroupOf serves the queries as well as the load
 * check, so both follow one rule for empty types.
 */
#include "config/CColToFieldConfig.h"

#include <loom/access/XmlDocument.h>

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

namespace {

constexpr const char16_t* kDefaultGroup = u"其他";
constexpr const char16_t* kEquipmentGroup = u"设备性材料";

}  // namespace

void CColToFieldConfig::Load() {
    const std::optional<CString> path = context_.paths.File(kBasicConfigKey, kColToFieldFileName);
    // Without a path nothing is read and the tables stay as they are.
    if (!path)
        return;
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, context_.MakeReporter(), shapes::kColumnRoot);
    // A repeated column takes the later field name and keeps its place.
    const loom::access::CXmlAttrName column(shapes::kColumnName.name);
    const loom::access::CXmlAttrName field(shapes::kColumnField.name);
    ReadKeyedGroups(
        root,
        {shapes::kColumnType.name, RepeatedGroup::kMerge, EmptyGroupKey::kKeep,
         UnreachableGroupKey},
        types_, texts_, context_.MakeReporter(),
        [&](ColumnTable& columns, const loom::access::CXmlElementView& row, const GroupRows& rows) {
            StoreAttrPair(columns, texts_, row, column, field, rows);
        });
}

CString CColToFieldConfig::GroupOf(const CString& type) {
    return type.IsEmpty() ? CString(kDefaultGroup) : type;
}

std::vector<std::string> CColToFieldConfig::UnreachableGroupKey(
    const loom::access::CXmlElement& group, const char16_t* attribute, const CString& key,
    bool explain) {
    // A key is reachable when GroupOf gives it back unchanged; an empty key becomes "其他", so no
    // query asks for it.
    return UnlessAsked(group, attribute, GroupOf(key) == key, explain);
}

CString CColToFieldConfig::ColToFieldGroup(const CString& type, bool isEquipment) {
    return isEquipment ? CString(kEquipmentGroup) : GroupOf(type);
}

bool CColToFieldConfig::ColToField(CString& name, CString type, bool isEquipment) {
    const ColumnTable* columns = types_.Find(ColToFieldGroup(type, isEquipment).view());
    if (!columns)
        return false;
    const std::u16string_view* field = columns->Find(name.view());
    if (!field)
        return false;
    name = *field;
    return true;
}

bool CColToFieldConfig::FieldToCol(CString& name, CString type) {
    // There is no equipment flag here: that group is reached by passing "设备性材料" as the type.
    const ColumnTable* columns = types_.Find(GroupOf(type).view());
    if (!columns)
        return false;
    // Compared as texts that end at their first NUL (stored texts hold none).
    const std::u16string_view wanted(name.GetString());
    // The table is keyed by column, so the reverse look-up walks it entry by entry.
    for (const auto& entry : *columns) {
        if (entry.value == wanted) {
            name = CString(entry.key);
            return true;
        }
    }
    return false;
}
