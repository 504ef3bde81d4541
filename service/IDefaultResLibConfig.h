#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

class IProjectInfo;

// Default resource library by resource type and specialty.
// Slots: 0 destructor, 1 Load, 2 GetDefaultResLib.
class KASYS_INTERFACE IDefaultResLibConfig {
public:
    virtual ~IDefaultResLibConfig() = default;
    virtual void Load() = 0;
    virtual CString GetDefaultResLib(CString resourceType, IProjectInfo* project) = 0;
};
