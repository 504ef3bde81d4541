#pragma once

#include <atl/CString.h>

#include <string_view>

#include "loading/MadeOnFirstUse.h"
#include "loading/TextArena.h"
#include "service/ISortConfig.h"

namespace loom::access {
class CXmlElement;
}

namespace kasys::config {

// One sort rule as its element writes it: the texts of the three resource
// types, kept in one text; the rule's item, with the texts split into its
// lists, is made when it is first asked for.
class SortRuleTexts {
public:
    // The texts of the attributes named after resource types 2, 6 and 7, kept
    // in `texts`.
    SortRuleTexts(const loom::access::CXmlElement& rule, loading::TextArena& texts);
    SortRuleTexts(const SortRuleTexts&) = delete;
    SortRuleTexts& operator=(const SortRuleTexts&) = delete;

    // The item of the rule stored under `keyword`: made on the first call,
    // the same object afterwards.
    SortOrderItem& Item(const CString& keyword) const;

private:
    std::u16string_view lists_[3];  // the texts of the lists of types 2, 6, 7
    loading::MadeOnFirstUse<SortOrderItem> item_;
};

}  // namespace kasys::config
