#pragma once

#include <atl/CString.h>

#include <utility>

#include "common/CQkMap.h"
#include "loading/GroupReports.h"
#include "loading/LoadContext.h"
#include "loading/TextArena.h"
#include "service/IKaStandardUnitCfg.h"

namespace loom::access {
class CXmlAttrName;
class CXmlElement;
class CXmlElementView;
}  // namespace loom::access

// Rewrites unit names into the standard ones, from "标准单位转换配置.xml" in
// the basic-configuration folder: "ConvertSet" entries replace names inside any
// text, "AmountLevelSet" entries translate a whole unit name.
class CKaStandardUnitCfg : public IKaStandardUnitCfg {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CKaStandardUnitCfg(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CKaStandardUnitCfg(const CKaStandardUnitCfg&) = delete;
    CKaStandardUnitCfg& operator=(const CKaStandardUnitCfg&) = delete;
    ~CKaStandardUnitCfg() override = default;

    // Applies every replacement, in the table's enumeration order, each to the
    // result of the ones before it.
    void ConvertUnit(CString& text) override;
    // Replaces `unit` when the table holds its upper-cased form.
    void ConvertAmountLevelUnit(CString& unit) override;
    void Load() override;
    // The key under which ConvertAmountLevelUnit looks `unit` up.
    static CString AmountLevelKey(CString unit);

private:
    using UnitTable = TvLoomEx::data::CQkMap<CString, CString>;

    void ReadConvertSet(loom::access::CXmlElement* convertSet,
                        const kasys::loading::Reporter& reporter);
    void ReadAmountLevelSet(loom::access::CXmlElement* amountLevelSet,
                            const kasys::loading::Reporter& reporter);
    // Stores the entry's new name (`newName`) under each comma-separated,
    // trimmed, non-empty piece of its old names (`oldName`).
    void AddReplacement(const loom::access::CXmlElementView& entry,
                        const loom::access::CXmlAttrName& oldName,
                        const loom::access::CXmlAttrName& newName,
                        const kasys::loading::GroupRows& rows);
    // The old names in the order ConvertUnit applies them, as the parts of the
    // list under "ConvertSet", each at the entry that stored it last (`names`).
    void ReportReplacementOrder(const kasys::loading::ElementHistory& names,
                                const kasys::loading::Reporter& reporter) const;

    // Old unit name (trimmed, never empty) -> new unit name.
    UnitTable replacements_;
    kasys::loading::TextArena texts_;
    // Old unit name, as written -> new unit name, texts of texts_.
    kasys::loading::TextTable amountLevels_;

    kasys::loading::LoadContext context_;
};
