#pragma once

#include <atl/CString.h>

#include "common/CQkMap.h"
#include "config/OwnedTable.h"
#include "service/IColToFieldConfig.h"

// Column names to field names and back, grouped by a type text. Read from
// "列名属性名对应配置.xml" in the basic-configuration folder.
class CColToFieldConfig : public IColToFieldConfig {
public:
    CColToFieldConfig() = default;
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

private:
    // Column name -> field name.
    using ColumnTable = TvLoomEx::data::CQkMap<CString, CString>;

    void LoadFile(const CString& path);
    static CString GroupOf(const CString& type);

    // Type text -> column table; repeated types merge into one group.
    kasys::config::OwnedTable<ColumnTable> types_;
};
