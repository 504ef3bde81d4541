/*
 * Lets callers read and store a text under a name; CachedConfig runs Load before it caches and
 * hands out the object.
 */
#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

// Remembered paths. Slots: 0 destructor, 1 GetRememberedPath,
// 2 SetRememberedPath, 3 Load.
class KASYS_INTERFACE IRemeberPathConfig {
public:
    virtual ~IRemeberPathConfig() = default;
    virtual CString GetRememberedPath(const CString& name) = 0;
    virtual void SetRememberedPath(const CString& name, const CString& value) = 0;
    virtual void Load() = 0;
};
