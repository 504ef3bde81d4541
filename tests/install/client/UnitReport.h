#pragma once

#include <atl/CString.h>

class IKaSysConfigService;

// The unit list of the default group, joined by ", "; empty when the group is
// missing or has no units.
CString DefaultUnits(IKaSysConfigService& service);
