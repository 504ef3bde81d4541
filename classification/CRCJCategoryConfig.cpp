/*
 * Loads category entries as small records and answers lookups by code from them. Each load adds
 * its document to `documents_`, its first entry's number to `loads_` and one record per child to
 * `stored_`. The index in `stored_` is the entry's number in the table and among the items too, so
 * a lookup goes from code to number to item.
 */
#include "classification/CRCJCategoryConfig.h"

#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>

#include <algorithm>
#include <memory>

#include "classification/StoredElement.h"
#include "loading/GbkNames.h"

using kasys::classification::CategoryTable;
using loom::access::CXmdxElementView;

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element) {
    Load(element, nullptr, nullptr);
}

void CRCJCategoryConfig::Load(loom::access::IXmdxElementReader* element,
                              ClassificationReports* reports, const CRCJCatalogConfig* catalog) {
    // Every element is read in place, in its document or in a copy.
    const loom::access::CXmdxElmReader reader =
        kasys::classification::StoredElement(loom::access::CXmdxElmReader(element));
    const std::uint32_t document = documents_.Add(kasys::classification::StoredDocument(reader));
    const bool loadedBefore = !loads_.empty();
    // After an earlier load the table takes the earlier entries first, without
    // reports, so that this load's reports are those of its own entries
    // whether or not a query came between the two.
    if (loadedBefore)
        Table();
    // Must come before KeepChildren, while the size of `stored_` is still the number of this
    // load's first entry: loads of 3 and 2 entries start at 0 and 3.
    loads_.push_back({document, static_cast<std::uint32_t>(stored_.size())});
    KeepChildren(documents_[document].Element());
    // On a first load the table is made here and its maker enters the entries; on a later one it
    // exists already, and the EnterStored call takes in the new ones.
    if (reports || loadedBefore)
        Table(reports, catalog).EnterStored(reports, catalog);
    if (loadedBefore)
        AddEntries(AllEntries());
}

void CRCJCategoryConfig::KeepChildren(const CXmdxElementView& category) {
    const std::uint32_t count = category.ChildCount();
    stored_.reserve(stored_.size() + count);
    for (std::uint32_t position = 0; position < count; ++position) {
        const CXmdxElementView child = category.Child(position);
        CXmdxElementView::RawAttr code{};
        // A child without a code is stored too, hashed as an empty attribute, so that numbers keep
        // following child positions.
        if (!child.FindAttr(kasys::loading::kCodeAttr, code))
            code = {};
        stored_.push_back(
            {static_cast<std::uint32_t>(child.Offset()), CategoryTable::CodeHash(code)});
    }
}

CategoryTable& CRCJCategoryConfig::Table(ClassificationReports* reports,
                                         const CRCJCatalogConfig* catalog) {
    // Once the table exists the maker does not run, and `reports` and `catalog` go unused.
    return table_.Get([&] {
        auto table = std::make_unique<CategoryTable>(documents_, stored_, loads_);
        table->EnterStored(reports, catalog);
        return table;
    });
}

CRCJCategoryConfig::Entries& CRCJCategoryConfig::AllEntries() {
    return entries_.Get([this] {
        auto entries = std::make_unique<Entries>();
        AddEntries(*entries);
        return entries;
    });
}

void CRCJCategoryConfig::AddEntries(Entries& entries) {
    // Starting at the count keeps item n standing for entry n: with 3 items and 5 entries it makes
    // 3 and 4, and a repeated call adds nothing.
    for (std::uint32_t number = entries.Count(); number < stored_.size(); ++number)
        entries.Add(documents_, CategoryTable::DocumentOf(loads_, number), stored_[number].record);
}

bool CRCJCategoryConfig::FindByCode(const CString& code, IRCJCategoryItemCfg** item) {
    const std::uint32_t found = Table().Find(code);
    // An unknown code leaves `*item` untouched and makes no items.
    if (found == CategoryTable::kNone)
        return false;
    *item = &AllEntries().At(found);
    return true;
}
