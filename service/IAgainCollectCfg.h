#pragma once

#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>

#include "service/InterfaceExport.h"

namespace loom::access {
class CXmlElement;
}

// One secondary summary rule. Slots: 0 destructor, 1 Load, 2 IsMatch,
// 3 GetTargetModule, 4 GetTargetName, 5 GetTargetUnit, 6 GetTargetPrice,
// 7 GetAdjustment.
class KASYS_INTERFACE IAgainColItem {
public:
    virtual ~IAgainColItem() = default;
    virtual bool Load(CString templateType, loom::access::CXmlElement* element) = 0;
    virtual bool IsMatch(CString pageKey, CString text, EAttType module) = 0;
    virtual EAttType GetTargetModule() = 0;
    virtual CString GetTargetName() = 0;
    virtual CString GetTargetUnit() = 0;
    virtual CString GetTargetPrice() = 0;
    virtual double GetAdjustment() = 0;
};

// Secondary summary rules. Slots: 0 destructor, 1 FindItem, 2 Load,
// 3 GetLaborRoot.
class KASYS_INTERFACE IAgainCollectCfg {
public:
    virtual ~IAgainCollectCfg() = default;
    // The first matching rule (borrowed), or null.
    virtual IAgainColItem* FindItem(CString pageKey, CString text, EAttType module) = 0;
    virtual void Load() = 0;
    // Root element of the labour file (borrowed), loading it when still absent; or null.
    virtual loom::access::CXmlElement* GetLaborRoot() = 0;
};
