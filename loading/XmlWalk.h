#pragma once

// Walking the element lists of configuration documents.

#include <atl/CString.h>
#include <loom/access/XmlAttrName.h>
#include <loom/access/XmlDocument.h>
#include <loom/access/XmlElementView.h>

#include <string_view>
#include <utility>

#include "common/CQkMap.h"
#include "loading/GroupReports.h"
#include "loading/OwnedTable.h"
#include "loading/Reporter.h"
#include "loading/TextArena.h"

namespace kasys::loading {

// Calls visit(const CXmlElementView&) for `first` and every element child of
// the same parent after it, in document order.
template <class Visit>
void ForEachFrom(loom::access::CXmlElementView first, Visit&& visit) {
    for (; first; first = first.NextSibling())
        visit(std::as_const(first));
}

// Calls visit(const CXmlElementView&) for each element child of `parent`, in
// document order (the flag selects nothing, as in GetChildElements). A null
// parent visits nothing.
template <class Visit>
void ForEachChild(loom::access::CXmlElement* parent, Visit&& visit, int flag = 1) {
    if (parent)
        ForEachFrom(loom::access::CXmlElementView::FirstChildOf(*parent, flag), visit);
}
template <class Visit>
void ForEachChild(const loom::access::CXmlElementView& parent, Visit&& visit, int flag = 1) {
    ForEachFrom(parent.FirstChild(flag), visit);
}

// The number of positions in `parent`'s child list (GetChildElements(flag)).
inline unsigned ChildCount(loom::access::CXmlElement& parent, int flag) {
    const loom::access::CXmlElements* children = parent.GetChildElements(flag);
    return children ? children->GetCount() : 0;
}

// Makes room for `rows` entries in a table whose storage grows in blocks (a
// CQkMap), so that a group's rows take one block of their size; other tables
// grow as they are filled.
template <class Table>
void ReserveRows(Table& table, unsigned rows) {
    if constexpr (requires { table.Reserve(std::size_t{rows}); })
        table.Reserve(rows);
}

// The attribute's text, the empty text when it is absent.
inline CString Attr(const loom::access::CXmlElement& element, const char16_t* name) {
    return element.GetAttrValue(name, u"");
}
inline CString Attr(const loom::access::CXmlElementView& element,
                    const loom::access::CXmlAttrName& name) {
    return element.Attr(name);
}

// Groups into an owned table: for every child of `root` (a group element) the
// table of its key (a text of `texts`) is chosen by the rules, then
// fillGroup(table, group, rows) is called, except for a group whose table no
// query reads (it stays empty). Skipped, replaced and unreachable groups are
// reported, and the groups' entries under the key paths of their keys within
// the `outer` group, if any. `root` is a handle (null: no groups) or a view.
template <class V, class Root, class FillGroup>
void ReadKeyedGroupElements(const Root& root, const KeyedGroupRules& rules, OwnedTable<V>& groups,
                            TextArena& texts, const Reporter& reporter, FillGroup&& fillGroup,
                            const GroupRows* outer = nullptr) {
    GroupReports reports(reporter, rules.keyAttribute, rules.unreachable);
    const loom::access::CXmlAttrName keyAttribute(rules.keyAttribute);
    ForEachChild(root, [&](const loom::access::CXmlElementView& group) {
        const std::u16string_view key = texts.StoreAttr(group, keyAttribute);
        if (key.empty() && rules.emptyKey == EmptyGroupKey::kSkip) {
            reports.Skipped(group);
            return;
        }
        const bool merge = rules.repeated == RepeatedGroup::kMerge;
        V& table = merge ? groups.FindOrAdd(key) : groups.Replace(key);
        if (reports.Unreached(group, key))
            return;  // the table is there as before, without rows that no query reads
        fillGroup(table, group, reports.Opened(group, key, rules.repeated, outer));
    });
}

// Groups of rows into an owned table: ReadKeyedGroupElements, with
// fillRow(table, row, rows) called for every child of each group element, in
// document order.
template <class V, class Root, class FillRow>
void ReadKeyedGroups(const Root& root, const KeyedGroupRules& rules, OwnedTable<V>& groups,
                     TextArena& texts, const Reporter& reporter, FillRow&& fillRow,
                     const GroupRows* outer = nullptr) {
    ReadKeyedGroupElements(
        root, rules, groups, texts, reporter,
        [&](V& table, const loom::access::CXmlElementView& group, const GroupRows& rows) {
            ReserveRows(table, group.ChildCount());
            ForEachChild(
                group, [&](const loom::access::CXmlElementView& row) { fillRow(table, row, rows); },
                rules.rowFlag);
        },
        outer);
}

// Stores `value` under `key`, texts read from `row`, replacing an earlier
// value; a changed value is reported, and the row as the entry of its key
// within the group.
inline void StoreTextPair(TextTable& table, const loom::access::CXmlElementView& row,
                          std::u16string_view key, std::u16string_view value,
                          const GroupRows& rows) {
    if (rows.reporter.WantsEntries()) {
        const auto keyPath = rows.KeyPath(key);
        rows.reporter.Entry(EntryStep::kValue, std::span(keyPath.data(), rows.depth + 1), value,
                            &row.Element());
    }
    if (rows.reporter) {
        const std::u16string_view* const earlier = table.Find(key);
        rows.Keyed(row, key, earlier && *earlier != value);
    }
    table.SetAt(key, value);
}

// Stores the text of `row`'s `valueAttribute` under the text of its
// `keyAttribute` (both empty when absent, both kept in `texts`), replacing an
// earlier value; a changed value is reported.
inline void StoreAttrPair(TextTable& table, TextArena& texts,
                          const loom::access::CXmlElementView& row,
                          const loom::access::CXmlAttrName& keyAttribute,
                          const loom::access::CXmlAttrName& valueAttribute, const GroupRows& rows) {
    StoreTextPair(table, row, texts.StoreAttr(row, keyAttribute),
                  texts.StoreAttr(row, valueAttribute), rows);
}

}  // namespace kasys::loading
