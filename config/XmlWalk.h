#pragma once

// Walking the element lists of configuration documents.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <utility>

#include "common/CQkMap.h"
#include "config/OwnedTable.h"

namespace kasys::config {

// Calls visit(CXmlElement&) for each element of `parent`'s child list
// (GetChildElements(flag)), in document order, skipping positions where the
// list yields no element. A null parent visits nothing.
template <class Visit>
void ForEachChild(loom::access::CXmlElement* parent, Visit&& visit, int flag = 1) {
    if (!parent) return;
    loom::access::CXmlElements* children = parent->GetChildElements(flag);
    if (!children) return;
    const unsigned count = children->GetCount();
    for (unsigned index = 0; index < count; ++index) {
        if (loom::access::CXmlElement* child = children->GetAt(index)) visit(*child);
    }
}

// The attribute's text, the empty text when it is absent.
inline CString Attr(const loom::access::CXmlElement& element, const char16_t* name) {
    return element.GetAttrValue(name, u"");
}

// Groups of rows: for every child of `root` (a group element) calls
// openGroup(key, group) with its `keyAttribute`; it returns a pointer to the
// table the rows go into, or null to skip the group. Then fillRow(table, row)
// is called for every child of the group element, in document order.
template <class OpenGroup, class FillRow>
void ForEachKeyedGroup(loom::access::CXmlElement* root, const char16_t* keyAttribute,
                       OpenGroup&& openGroup, FillRow&& fillRow, int rowFlag = 1) {
    ForEachChild(root, [&](loom::access::CXmlElement& group) {
        auto* table = openGroup(Attr(group, keyAttribute), group);
        if (!table) return;
        ForEachChild(&group, [&](loom::access::CXmlElement& row) { fillRow(*table, row); },
                     rowFlag);
    });
}

// What a group does whose key an earlier group already used.
enum class RepeatedGroup {
    kMerge,    // its rows go into the earlier group's table
    kReplace,  // it starts a new, empty table; the earlier one is discarded
};

// What a group does whose key is the empty text.
enum class EmptyGroupKey {
    kKeep,  // stored under the empty key like any other
    kSkip,  // ignored with its rows
};

// Groups of rows into an owned table: ForEachKeyedGroup with the table of each
// group chosen by `repeated` and `emptyKey`.
template <class V, class FillRow>
void ReadKeyedGroups(loom::access::CXmlElement* root, const char16_t* keyAttribute,
                     OwnedTable<V>& groups, RepeatedGroup repeated, EmptyGroupKey emptyKey,
                     FillRow&& fillRow, int rowFlag = 1) {
    ForEachKeyedGroup(
        root, keyAttribute,
        [&](const CString& key, loom::access::CXmlElement&) -> V* {
            if (key.IsEmpty() && emptyKey == EmptyGroupKey::kSkip)
                return nullptr;
            return repeated == RepeatedGroup::kMerge ? &groups.FindOrAdd(key)
                                                     : &groups.Replace(key);
        },
        std::forward<FillRow>(fillRow), rowFlag);
}

// Stores the text of `row`'s `valueAttribute` under the text of its
// `keyAttribute` (both empty when absent), replacing an earlier value.
inline void StoreAttrPair(TvLoomEx::data::CQkMap<CString, CString>& table,
                          const loom::access::CXmlElement& row, const char16_t* keyAttribute,
                          const char16_t* valueAttribute) {
    const CString key = Attr(row, keyAttribute);
    table.SetAt(key, Attr(row, valueAttribute));
}

}  // namespace kasys::config
