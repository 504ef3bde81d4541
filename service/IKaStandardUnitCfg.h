#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

// Standard unit conversion. Slots: 0 destructor, 1 ConvertUnit,
// 2 ConvertAmountLevelUnit, 3 Load.
class KASYS_INTERFACE IKaStandardUnitCfg {
public:
    virtual ~IKaStandardUnitCfg() = default;
    virtual void ConvertUnit(CString& text) = 0;
    virtual void ConvertAmountLevelUnit(CString& unit) = 0;
    virtual void Load() = 0;
};
