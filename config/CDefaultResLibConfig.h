#pragma once

#include <atl/CString.h>

#include "common/CQkMap.h"
#include "config/OwnedTable.h"
#include "service/IDefaultResLibConfig.h"

// Default resource library by resource type and project specialty. Read from
// the file that the path table gives for "默认资源库配置".
class CDefaultResLibConfig : public IDefaultResLibConfig {
public:
    CDefaultResLibConfig() = default;
    CDefaultResLibConfig(const CDefaultResLibConfig&) = delete;
    CDefaultResLibConfig& operator=(const CDefaultResLibConfig&) = delete;
    ~CDefaultResLibConfig() override = default;

    void Load() override;
    // The library for `resourceType` and the project's specialty, or the empty
    // text. The project is asked for its specialty only when the type's group
    // exists; it is borrowed for the call.
    CString GetDefaultResLib(CString resourceType, IProjectInfo* project) override;

private:
    // Specialty text -> resource library name.
    using SpecialtyTable = TvLoomEx::data::CQkMap<CString, CString>;

    void LoadFile(const CString& path);

    // Resource type text -> specialty table; a repeated type replaces the group.
    kasys::config::OwnedTable<SpecialtyTable> types_;
};
