#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryItemCfg.h"
#include "classification/CategoryDocuments.h"
#include "classification/CategoryTable.h"
#include "classification/ClassificationReports.h"
#include "common/BlockStore.h"
#include "loading/MadeOnFirstUse.h"
#include "service/IRCJStructConfig.h"

namespace loom::access {
class CXmdxElementView;
}

// The category table: code → category item. A repeated code replaces the
// earlier item. The items stand for their elements in the documents the
// table keeps (their texts are decoded on each call). The load checks every
// entry's element and keeps its place and its code's hash; the table of
// codes (CategoryTable) is made when a query first needs it, and the items
// (in a few blocks, destroyed block by block) when a query first hands one
// out, each once, also under concurrent first queries: a client that never
// asks the category pays for neither, `GetCount` for no item. A load that
// reports makes the table at once.
class CRCJCategoryConfig : public IRCJCategoryConfig {
public:
    CRCJCategoryConfig() = default;
    CRCJCategoryConfig(const CRCJCategoryConfig&) = delete;
    CRCJCategoryConfig& operator=(const CRCJCategoryConfig&) = delete;

    void Load(loom::access::IXmdxElementReader* element) override;
    // Load, telling `reports` (when not null) about every entry as it is
    // stored, with the catalog that the entries name.
    void Load(loom::access::IXmdxElementReader* element, ClassificationReports* reports,
              const CRCJCatalogConfig* catalog);
    int GetCount() override { return static_cast<int>(Table().CodeCount()); }
    bool FindByCode(const CString& code, IRCJCategoryItemCfg** item) override;
    // The record of the "Category" element read; Load must have run.
    std::uint64_t ElementRecord() const { return documents_[0].Element().Offset(); }
    // Each entry read, in document order, with its position under "Category".
    template <class Visit>
    void ForEachEntry(Visit&& visit) {
        Entries& entries = AllEntries();
        for (std::uint32_t position = 0; position < entries.Count(); ++position)
            visit(position, entries.At(position));
    }

private:
    using CategoryTable = kasys::classification::CategoryTable;
    using Entries = kasys::common::BlockStore<CRCJCategoryItemCfg>;

    // Checks the children of `category` and keeps them as stored entries.
    void KeepChildren(const loom::access::CXmdxElementView& category);
    // The table, made of the stored entries when first asked for, telling
    // `reports` about them when it makes it.
    CategoryTable& Table(ClassificationReports* reports = nullptr,
                         const CRCJCatalogConfig* catalog = nullptr);
    // The items of every stored entry, numbered as they are.
    Entries& AllEntries();
    // Makes the items of the stored entries that `entries` has none for.
    void AddEntries(Entries& entries);

    kasys::classification::CategoryDocuments documents_;
    std::vector<CategoryTable::StoredEntry> stored_;
    std::vector<CategoryTable::LoadedElement> loads_;
    kasys::loading::MadeOnFirstUse<CategoryTable> table_;
    kasys::loading::MadeOnFirstUse<Entries> entries_;
};
