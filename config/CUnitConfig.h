#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>

#include <utility>

#include "loading/LoadContext.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "loading/TextList.h"
#include "service/IUnitConfig.h"

// Unit drop-down lists by group, from "单位下拉菜单配置.xml" in the basic
// configuration folder: every child of the root is a group (its "Name"), every
// child of a group one unit (its "Name"). Groups of the same name are merged.
class CUnitConfig : public IUnitConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CUnitConfig(kasys::loading::LoadContext context) : context_(std::move(context)) {}
    CUnitConfig(const CUnitConfig&) = delete;
    CUnitConfig& operator=(const CUnitConfig&) = delete;
    ~CUnitConfig() override = default;

    void Load() override;
    bool GetUnitList(CSimpleArray<CString>& units, CString group) override;

private:
    kasys::loading::TextArena texts_;
    // Group name -> its units, texts of texts_.
    kasys::loading::OwnedTable<kasys::loading::TextList> groups_;

    kasys::loading::LoadContext context_;
};
