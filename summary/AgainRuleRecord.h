#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlAttrName.h>

#include <cstddef>
#include <string_view>

#include "loading/TextArena.h"

namespace loom::access {
class CXmlElement;
class CXmlElementView;
}  // namespace loom::access

// One secondary summary rule as it is kept: its texts lie in the arena of the
// object that read it, its modules and adjustment amount are converted.
// Enough to find the rule that matches a text; the rule's interface object is
// made from it when a client is first handed the rule.
struct AgainRuleRecord {
    // The names of the attributes a rule reads, put in the document's form
    // once for all the rules of a file.
    struct AttributeNames {
        AttributeNames();
        const loom::access::CXmlAttrName names[8];
    };

    // Reads the rule element `element` of the template `templateType` (a text
    // of `texts`); absent attributes read as empty texts.
    void Read(std::u16string_view templateType, const loom::access::CXmlElementView& element,
              const AttributeNames& names, kasys::loading::TextArena& texts);
    void Read(std::u16string_view templateType, const loom::access::CXmlElement& element,
              kasys::loading::TextArena& texts);

    // True when the module and page key are those of the rule and the text,
    // with its blanks removed, contains one of the blank-free variables.
    bool IsMatch(const CString& pageKey, const CString& text, EAttType module) const;
    // The page key: template type "." source page structure.
    CString PageKey() const;
    // The variables, as the ";"-separated text lists them.
    void CopyVariables(CSimpleArray<CString>& variables) const;

    std::u16string_view templateType;
    std::u16string_view page;
    EAttType sourceModule = EATT_UNKNOWN;
    EAttType targetModule = EATT_UNKNOWN;
    std::u16string_view targetName;
    std::u16string_view targetUnit;
    std::u16string_view targetPrice;  // as written, not a number
    std::u16string_view variables;
    double adjustment = 0;

private:
    // Fills the record from text(attribute), the stored text of each
    // attribute it reads (AgainRuleAttribute).
    template <class StoredText>
    void Fill(std::u16string_view templateType, StoredText&& text,
              kasys::loading::TextArena& texts);
};

// Whether `text`, with its blanks removed, contains one of `variables` with
// theirs removed.
bool MentionsAVariable(CString text, const CSimpleArray<CString>& variables);
