#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>

#include "service/InterfaceExport.h"

// Unit drop-down lists by group. Slots: 0 destructor, 1 Load, 2 GetUnitList.
class KASYS_INTERFACE IUnitConfig {
public:
    virtual ~IUnitConfig() = default;
    virtual void Load() = 0;
    // Replaces `units` by the group's list and returns true; false, with `units`
    // untouched, when there is no such group. The empty group is "默认".
    virtual bool GetUnitList(CSimpleArray<CString>& units, CString group) = 0;
};
