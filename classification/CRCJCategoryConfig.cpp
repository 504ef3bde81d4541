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
    loads_.push_back({document, static_cast<std::uint32_t>(stored_.size())});
    KeepChildren(documents_[document].Element());
    // The table may have been made already, and the reports are told as the
    // entries are stored.
    if (reports || loadedBefore)
        EnterStored(Table(reports, catalog), reports, catalog);
}

void CRCJCategoryConfig::KeepChildren(const CXmdxElementView& category) {
    const std::uint32_t count = category.ChildCount();
    stored_.reserve(stored_.size() + count);
    for (std::uint32_t position = 0; position < count; ++position) {
        const CXmdxElementView child = category.Child(position);
        CXmdxElementView::RawAttr code{};
        if (!child.FindAttr(kasys::loading::kCodeAttr, code))
            code = {};
        stored_.push_back(
            {static_cast<std::uint32_t>(child.Offset()), CategoryTable::CodeHash(code)});
    }
}

CategoryTable& CRCJCategoryConfig::Table(ClassificationReports* reports,
                                         const CRCJCatalogConfig* catalog) {
    return table_.Get([&] {
        auto table = std::make_unique<CategoryTable>(documents_);
        EnterStored(*table, reports, catalog);
        return table;
    });
}

void CRCJCategoryConfig::EnterStored(CategoryTable& table, ClassificationReports* reports,
                                     const CRCJCatalogConfig* catalog) const {
    for (std::size_t load = 0; load < loads_.size(); ++load) {
        const std::size_t end =
            load + 1 < loads_.size() ? loads_[load + 1].firstEntry : stored_.size();
        const std::size_t first =
            std::max<std::size_t>(loads_[load].firstEntry, table.EntryCount());
        if (first < end)
            table.Enter(loads_[load].document, stored_.data() + first, end - first, reports,
                        catalog);
    }
}

bool CRCJCategoryConfig::FindByCode(const CString& code, IRCJCategoryItemCfg** item) {
    CRCJCategoryItemCfg* found = Table().Find(code);
    if (!found)
        return false;
    *item = found;
    return true;
}
