#pragma once

#include <atl/CString.h>

#include "common/CQkMap.h"
#include "config/OwnedTable.h"
#include "service/IRelateConfig.h"

// Related library rules: for a library name, the set of library names listed
// as related to it in "关联库规则配置.xml". The relation is one-way.
class CRelateConfig : public IRelateConfig {
public:
    CRelateConfig() = default;
    CRelateConfig(const CRelateConfig&) = delete;
    CRelateConfig& operator=(const CRelateConfig&) = delete;
    ~CRelateConfig() override = default;

    void Load() override;
    bool IsRelated(CString resLib, CString desLib) override;

private:
    // Related library names, used as a set.
    using LibrarySet = TvLoomEx::data::CQkMap<CString, bool>;

    void LoadFile(const CString& path);

    // "ResLib" text -> union of the "DesLib" names of every rule for it.
    kasys::config::OwnedTable<LibrarySet> rules_;
};
