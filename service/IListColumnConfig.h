#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

// List column configuration texts. Slots: 0 destructor, 1 Load (throws
// loom::Exception when the file is missing), 2 GetColumnConfig.
class KASYS_INTERFACE IListColumnConfig {
public:
    virtual ~IListColumnConfig() = default;
    virtual void Load() = 0;
    virtual CString GetColumnConfig(CString type, CString keyword) = 0;
};
