#pragma once

// Walking the element lists of configuration documents.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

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

}  // namespace kasys::config
