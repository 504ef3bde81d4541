#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

// Column names to field names and back, per type.
// Slots: 0 destructor, 1 Load, 2 ColToField, 3 FieldToCol.
class KASYS_INTERFACE IColToFieldConfig {
public:
    virtual ~IColToFieldConfig() = default;
    virtual void Load() = 0;
    virtual bool ColToField(CString& name, CString type, bool isEquipment) = 0;
    virtual bool FieldToCol(CString& name, CString type) = 0;
};
