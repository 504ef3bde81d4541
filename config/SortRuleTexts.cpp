/*
 * Stores the three list texts of a sort rule when it is read and splits them only when Item first
 * needs them. The views point into the caller's TextArena, which must therefore outlive the
 * object.
 */
#include "config/SortRuleTexts.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlDocument.h>

#include <iterator>
#include <memory>
#include <utility>

#include "loading/FileShapes.h"

namespace kasys::config {
namespace {

constexpr char16_t kSeparator = u';';

// A list text width-converted and split at ";", empty pieces dropped.
CSimpleArray<CString> ListOf(const CString& text) {
    CSimpleArray<CString> pieces;
    // Converting before splitting lets a separator that the conversion yields split the text too.
    CKaToolkit::GetValueList(CKaToolkit::DBCtoSBC(text), pieces, kSeparator);
    CSimpleArray<CString> texts;
    for (CString& piece : pieces) {
        // The text "a;;b;" gives "a" and "b".
        if (!piece.IsEmpty())
            texts.Add(std::move(piece));
    }
    return texts;
}

}  // namespace

SortRuleTexts::ListNames::ListNames()
    : names{loom::access::CXmlAttrName(loading::shapes::kSortMaterials.name),
            loom::access::CXmlAttrName(loading::shapes::kSortQuotas.name),
            loom::access::CXmlAttrName(loading::shapes::kSortBills.name)} {}

SortRuleTexts::SortRuleTexts(const loom::access::CXmlElementView& rule, const ListNames& lists,
                             loading::TextArena& texts) {
    // Position links the arrays: names 0, 1 and 2 fill the texts of types 2, 6 and 7.
    for (std::size_t index = 0; index < std::size(lists_); ++index)
        lists_[index] = texts.StoreAttr(rule, lists.names[index]);
}

SortOrderItem& SortRuleTexts::Item(const CString& keyword) const {
    // Only the first call's keyword enters the item; later calls get that item whatever they pass.
    return item_.Get([&] {
        auto item = std::make_unique<SortOrderItem>();
        item->Keyword = keyword;
        item->Type2Order = ListOf(CString(lists_[0]));
        item->Type6Order = ListOf(CString(lists_[1]));
        item->Type7Order = ListOf(CString(lists_[2]));
        return item;
    });
}

}  // namespace kasys::config
