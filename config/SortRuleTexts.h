#pragma once

#include <atl/CString.h>
#include <loom/access/XmlAttrName.h>

#include <string_view>

#include "loading/MadeOnFirstUse.h"
#include "loading/TextArena.h"
#include "service/ISortConfig.h"

namespace loom::access {
class CXmlElementView;
}

namespace kasys::config {

// One sort rule as its element writes it: the texts of the three resource
// types, kept in one text; the rule's item, with the texts split into its
// lists, is made when it is first asked for.
class SortRuleTexts {
public:
    // The names of the attributes of a rule's lists: the texts of resource
    // types 2, 6 and 7.
    struct ListNames {
        ListNames();
        const loom::access::CXmlAttrName names[3];
    };

    // The texts of the attributes `lists` names, kept in `texts`.
    SortRuleTexts(const loom::access::CXmlElementView& rule, const ListNames& lists,
                  loading::TextArena& texts);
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
