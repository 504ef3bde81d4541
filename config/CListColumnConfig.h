#pragma once

#include <atl/CString.h>

#include <utility>

#include "common/CQkMap.h"
#include "loading/LoadContext.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "service/IListColumnConfig.h"

// Column configuration texts of list views by type and keyword, from
// "标准配置\列配置\工程量.xml" under the interface-configuration folder.
class CListColumnConfig : public IListColumnConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CListColumnConfig(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CListColumnConfig(const CListColumnConfig&) = delete;
    CListColumnConfig& operator=(const CListColumnConfig&) = delete;
    ~CListColumnConfig() override = default;

    // Throws loom::Exception "找不到列配置文件<path>" when the file is missing.
    void Load() override;
    // The stored text, or the empty text.
    CString GetColumnConfig(CString type, CString keyword) override;

private:
    // Keyword -> column configuration text, kept as read.
    using ColumnTable = kasys::loading::TextTable;

    kasys::loading::TextArena texts_;
    // Type text -> column table; a repeated type replaces the earlier table.
    kasys::loading::OwnedTable<ColumnTable> types_;

    kasys::loading::LoadContext context_;
};
