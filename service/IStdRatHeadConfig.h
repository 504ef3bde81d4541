#pragma once

#include <atl/CString.h>

#include "service/InterfaceExport.h"

// Standard quota code prefixes. Slots: 0 destructor, 1 Load, 2 IsStdRatCode.
class KASYS_INTERFACE IStdRatHeadConfig {
public:
    virtual ~IStdRatHeadConfig() = default;
    virtual void Load() = 0;
    virtual bool IsStdRatCode(CString code) = 0;
};
