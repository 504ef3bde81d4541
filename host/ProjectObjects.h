#pragma once

// Project objects of the client plug-ins. The plug-in calls three of their
// operations; the other slots belong to the clients and are never called here.

#include <dezevuzuzid/Enums.h>

#include "service/InterfaceExport.h"

// Slots: 0 destructor, 1 GetProjectName, 2 GetProjectType, 3 GetSpecType.
class KASYS_INTERFACE IProjectInfo {
public:
    virtual ~IProjectInfo() = default;
    virtual const char16_t* GetProjectName() = 0;
    virtual EProjectType GetProjectType() = 0;
    virtual ESpecType GetSpecType() = 0;
};

// Any client object that can describe its project: slot 13, GetProjectInfo,
// returns a borrowed IProjectInfo* or null. Slots 1 to 12 are operations of the
// client plug-ins that this plug-in never calls.
class KASYS_INTERFACE IProjectOwner {
public:
    virtual ~IProjectOwner() = default;   // 0
    virtual void ClientSlot1() = 0;       // 1
    virtual void ClientSlot2() = 0;       // 2
    virtual void ClientSlot3() = 0;       // 3
    virtual void ClientSlot4() = 0;       // 4
    virtual void ClientSlot5() = 0;       // 5
    virtual void ClientSlot6() = 0;       // 6
    virtual void ClientSlot7() = 0;       // 7
    virtual void ClientSlot8() = 0;       // 8
    virtual void ClientSlot9() = 0;       // 9
    virtual void ClientSlot10() = 0;      // 10
    virtual void ClientSlot11() = 0;      // 11
    virtual void ClientSlot12() = 0;      // 12
    virtual IProjectInfo* GetProjectInfo() = 0;  // 13
};
