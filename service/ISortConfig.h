#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>

#include "service/InterfaceExport.h"

// One sort rule: ordered texts for resource types 2, 6 and 7.
struct SortOrderItem {
    CString Keyword;
    CSimpleArray<CString> Type2Order;
    CSimpleArray<CString> Type6Order;
    CSimpleArray<CString> Type7Order;
};

// Sort configuration. Slots: 0 destructor, 1 Load, 2 GetResourceOrder,
// 3 GetSortOrderItem.
class KASYS_INTERFACE ISortConfig {
public:
    virtual ~ISortConfig() = default;
    virtual void Load() = 0;
    virtual void GetResourceOrder(CSimpleArray<EResourceType>& order) = 0;
    // Borrowed; null when no rule has this keyword.
    virtual SortOrderItem* GetSortOrderItem(const CString& keyword) = 0;
};
