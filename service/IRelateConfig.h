#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

// Related library rules. Slots: 0 destructor, 1 Load, 2 IsRelated.
class KASYS_INTERFACE IRelateConfig {
public:
    virtual ~IRelateConfig() = default;
    virtual void Load() = 0;
    virtual bool IsRelated(CString resLib, CString desLib) = 0;
};
