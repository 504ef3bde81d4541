#pragma once

#include <atl/CString.h>

#include "common/CQkList.h"
#include "service/InterfaceExport.h"

class IProjectOwner;

// Resource search order. Slots: 0 destructor, 1 Load, 2 GetFindOrder.
class KASYS_INTERFACE IFindOrderConfig {
public:
    virtual ~IFindOrderConfig() = default;
    virtual void Load() = 0;
    // Stores a borrowed pointer to the applicable list into `list`, or leaves
    // `list` as the caller set it when no list applies.
    virtual void GetFindOrder(CString resourceType, IProjectOwner* owner,
                              TvLoomEx::data::CQkList<CString>*& list) = 0;
};
