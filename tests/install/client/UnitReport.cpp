/*
 * Asks the service's unit configuration for the group with an empty name and joins its units into
 * one string.
 */
#include "UnitReport.h"

#include <atl/CSimpleArray.h>
#include <service/IKaSysConfigService.h>

CString DefaultUnits(IKaSysConfigService& service) {
    CSimpleArray<CString> units;
    CString joined;
    if (!service.GetUnitConfig()->GetUnitList(units, CString()))
        return joined;
    for (int i = 0; i < units.GetSize(); ++i)
        joined += (i == 0 ? CString() : CString(u", ")) + units[i];
    return joined;
}
