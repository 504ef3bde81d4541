#pragma once

#include <atl/CString.h>

#include <string>
#include <utility>
#include <vector>

#include "common/CQkMap.h"
#include "loading/LoadContext.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "service/IColToFieldConfig.h"

namespace loom::access {
class CXmlElement;
}

// Column names to field names and back, grouped by a type text. Read from
// "列名属性名对应配置.xml" in the basic-configuration folder.
class CColToFieldConfig : public IColToFieldConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CColToFieldConfig(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CColToFieldConfig(const CColToFieldConfig&) = delete;
    CColToFieldConfig& operator=(const CColToFieldConfig&) = delete;
    ~CColToFieldConfig() override = default;

    void Load() override;
    // An empty type reads as "其他"; isEquipment selects "设备性材料" whatever
    // the type. `name` is replaced only when the group maps it.
    bool ColToField(CString& name, CString type, bool isEquipment) override;
    // The first column of the group, in the table's enumeration order, whose
    // field name equals `name`.
    bool FieldToCol(CString& name, CString type) override;

    // The group that a query for `type` reads.
    static CString GroupOf(const CString& type);
    // The group that ColToField reads for `type`.
    static CString ColToFieldGroup(const CString& type, bool isEquipment);

private:
    // Column name -> field name.
    using ColumnTable = kasys::loading::TextTable;

    // A group stored under a key that GroupOf never gives.
    static std::vector<std::string> UnreachableGroupKey(const loom::access::CXmlElement& group,
                                                        const char16_t* attribute,
                                                        const CString& key, bool explain);

    kasys::loading::TextArena texts_;
    // Type text -> column table; repeated types merge into one group.
    kasys::loading::OwnedTable<ColumnTable> types_;

    kasys::loading::LoadContext context_;
};
