#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryItemCfg.h"
#include "classification/CategoryDocuments.h"
#include "classification/CategoryTable.h"
#include "classification/ClassificationReports.h"
#include "loading/MadeOnFirstUse.h"
#include "service/IRCJStructConfig.h"

namespace loom::access {
class CXmdxElementView;
}

// The category table: code → category item. A repeated code replaces the
// earlier item. The items stand for their elements in the documents the
// table keeps (their texts are decoded on each call). The load checks every
// entry's element and keeps its place and its code's hash; the items and the
// table of codes (CategoryTable) are made when a query first needs them
// (once, also under concurrent first queries), so that a client that never
// asks the category pays for neither. A load that reports makes them at once.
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
        const kasys::classification::CategoryTable& table = Table();
        for (std::uint32_t position = 0; position < table.EntryCount(); ++position)
            visit(position, table.Entry(position));
    }

private:
    using StoredEntry = kasys::classification::CategoryTable::StoredEntry;

    // The entries of each load: from which of the stored entries on, in
    // which document.
    struct LoadedElement {
        std::uint32_t document;
        std::uint32_t firstEntry;
    };

    // Checks the children of `category` and keeps them as stored entries.
    void KeepChildren(const loom::access::CXmdxElementView& category);
    // The table, made of the stored entries when first asked for.
    kasys::classification::CategoryTable& Table() { return Table(nullptr, nullptr); }
    // The same, telling `reports` about the entries when it makes the table.
    kasys::classification::CategoryTable& Table(ClassificationReports* reports,
                                                const CRCJCatalogConfig* catalog);
    // Enters the stored entries that `table` does not hold yet.
    void EnterStored(kasys::classification::CategoryTable& table, ClassificationReports* reports,
                     const CRCJCatalogConfig* catalog) const;

    kasys::classification::CategoryDocuments documents_;
    std::vector<StoredEntry> stored_;
    std::vector<LoadedElement> loads_;
    kasys::loading::MadeOnFirstUse<kasys::classification::CategoryTable> table_;
};
