#pragma once

#include <atl/CString.h>

#include "common/CQkMap.h"
#include "service/IKaStandardUnitCfg.h"

namespace loom::access {
class CXmlElement;
}

// Rewrites unit names into the standard ones, from "标准单位转换配置.xml" in
// the basic-configuration folder: "ConvertSet" entries replace names inside any
// text, "AmountLevelSet" entries translate a whole unit name.
class CKaStandardUnitCfg : public IKaStandardUnitCfg {
public:
    CKaStandardUnitCfg() = default;
    CKaStandardUnitCfg(const CKaStandardUnitCfg&) = delete;
    CKaStandardUnitCfg& operator=(const CKaStandardUnitCfg&) = delete;
    ~CKaStandardUnitCfg() override = default;

    // Applies every replacement, in the table's enumeration order, each to the
    // result of the ones before it.
    void ConvertUnit(CString& text) override;
    // Replaces `unit` when the table holds its upper-cased form.
    void ConvertAmountLevelUnit(CString& unit) override;
    void Load() override;

private:
    using UnitTable = TvLoomEx::data::CQkMap<CString, CString>;

    void LoadFile(const CString& path);
    void ReadConvertSet(loom::access::CXmlElement* convertSet);
    void ReadAmountLevelSet(loom::access::CXmlElement* amountLevelSet);
    // Stores `newName` under each comma-separated, trimmed, non-empty piece of
    // `oldNames`.
    void AddReplacement(CString oldNames, const CString& newName);

    // Old unit name (trimmed, never empty) -> new unit name.
    UnitTable replacements_;
    // Old unit name, as written -> new unit name.
    UnitTable amountLevels_;
};
