#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>

#include "config/OwnedTable.h"
#include "service/IUnitConfig.h"

// Unit drop-down lists by group, from "单位下拉菜单配置.xml" in the basic
// configuration folder: every child of the root is a group (its "Name"), every
// child of a group one unit (its "Name"). Groups of the same name are merged.
class CUnitConfig : public IUnitConfig {
public:
    CUnitConfig() = default;
    CUnitConfig(const CUnitConfig&) = delete;
    CUnitConfig& operator=(const CUnitConfig&) = delete;
    ~CUnitConfig() override = default;

    void Load() override;
    bool GetUnitList(CSimpleArray<CString>& units, CString group) override;

private:
    void LoadFile(const CString& path);

    kasys::config::OwnedTable<CSimpleArray<CString>> groups_;
};
