#pragma once

#include <atl/CString.h>

#include <cstdint>

#include "loading/MadeOnFirstUse.h"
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
    // The texts of the attributes named after resource types 2, 6 and 7.
    explicit SortRuleTexts(const loom::access::CXmlElement& rule);
    SortRuleTexts(const SortRuleTexts&) = delete;
    SortRuleTexts& operator=(const SortRuleTexts&) = delete;

    // The item of the rule stored under `keyword`: made on the first call,
    // the same object afterwards.
    SortOrderItem& Item(const CString& keyword) const;

private:
    // The text of the list at `index` (0, 1, 2: types 2, 6, 7).
    CString ListText(int index) const;

    CString texts_;               // the three texts, one after the other
    std::uint32_t ends_[3] = {};  // where each text ends in texts_
    loading::MadeOnFirstUse<SortOrderItem> item_;
};

}  // namespace kasys::config
