#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>

#include "loading/Reporter.h"
#include "service/IAgainCollectCfg.h"
#include "summary/AgainRuleRecord.h"

// One secondary summary rule: selected by a page key ("template.page"), a
// source module and variables of which the text must mention one; supplies the
// target module, name, unit, unit-price text and adjustment amount.
class CAgainColItem : public IAgainColItem {
public:
    CAgainColItem() = default;
    CAgainColItem(const CAgainColItem&) = delete;
    CAgainColItem& operator=(const CAgainColItem&) = delete;
    ~CAgainColItem() override = default;

    // Fills the rule from a rule element; false for a null element. Absent
    // attributes read as empty texts.
    bool Load(CString templateType, loom::access::CXmlElement* element) override;

    // Fills the rule from its record, whose texts it copies.
    void Load(const AgainRuleRecord& record);
    // True when the module and page key are those of the rule and the text,
    // with its blanks removed, contains one of the blank-free variables.
    bool IsMatch(CString pageKey, CString text, EAttType module) override;

    EAttType GetTargetModule() override { return targetModule_; }
    CString GetTargetName() override { return targetName_; }
    CString GetTargetUnit() override { return targetUnit_; }
    CString GetTargetPrice() override { return targetPrice_; }
    double GetAdjustment() override { return adjustment_; }

    // Reports what in the rule's element `rule` no text can use: unknown
    // modules, an adjustment that is not a number, and variables that match
    // no text or every text.
    void Report(const loom::access::CXmlElement& rule,
                const kasys::loading::Reporter& reporter) const;

    // The rule as its entry reports it: its variables and what it sums into.
    CString EntryAnswer() const;
    // Reports the rule as the next part of the rules of its template, source
    // page structure and source module, unless it never matches.
    void ReportEntry(const loom::access::CXmlElement& rule, const CString& templateType,
                     const kasys::loading::Reporter& reporter) const;

private:
    CString sourcePageKey_;  // template type "." source page structure
    EAttType sourceModule_ = EATT_UNKNOWN;
    EAttType targetModule_ = EATT_UNKNOWN;
    CSimpleArray<CString> variables_;
    double adjustment_ = 0;
    CString targetName_;
    CString targetUnit_;
    CString targetPrice_;  // as written, not a number
};
