#pragma once

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/BlockStore.h"
#include "classification/CRCJCategoryItemCfg.h"
#include "classification/CategoryDocuments.h"
#include "loading/FunctionRef.h"

class ClassificationReports;
class CRCJCatalogConfig;

namespace kasys::classification {

// The entries of a category table, numbered in the order they are entered,
// and the codes that find them: an open-addressing hash table of entry
// numbers, so that neither an entry nor a key is a heap block of its own and
// the table is destroyed block by block. A repeated code replaces the earlier
// entry.
class CategoryTable {
public:
    // An entry as its document stores it: its element and its code's hash.
    struct StoredEntry {
        std::uint32_t record;
        std::uint32_t hash;
    };

    explicit CategoryTable(CategoryDocuments& documents) : documents_(documents) {}
    CategoryTable(const CategoryTable&) = delete;
    CategoryTable& operator=(const CategoryTable&) = delete;

    static std::uint32_t CodeHash(std::u16string_view code);
    static std::uint32_t CodeHash(const loom::access::CXmdxElementView::RawAttr& code);

    // Enters `stored`, the entries of document `document`, in their order,
    // telling `reports` (when not null) about each, with the catalog that
    // the entries name.
    void Enter(std::uint32_t document, const StoredEntry* stored, std::size_t count,
               ClassificationReports* reports, const CRCJCatalogConfig* catalog);

    // The number of entries entered.
    std::uint32_t EntryCount() const { return entries_.Count(); }
    // The number of distinct codes.
    std::uint32_t CodeCount() const { return codes_; }
    CRCJCategoryItemCfg& Entry(std::uint32_t number) const { return entries_.At(number); }
    // The entry that holds `code`, or null.
    CRCJCategoryItemCfg* Find(const CString& code) const;

private:
    // A place of the hash table: the code's hash and the entry's number + 1
    // (0: the place is free).
    struct Slot {
        std::uint32_t hash;
        std::uint32_t entry;
    };
    using HoldsCode = kasys::loading::FunctionRef<bool(CRCJCategoryItemCfg& held)>;

    // Puts entry `number` into the table under its code, whose hash is
    // `hash`, telling `reports`.
    void Put(std::uint32_t number, std::uint32_t hash, ClassificationReports* reports,
             const CRCJCatalogConfig* catalog);
    // The place of the code whose hash is `hash` and that `holds` tells:
    // the one holding it, or the free one where it goes.
    std::size_t PlaceOf(std::uint32_t hash, HoldsCode holds) const;
    // Makes room for `codes` distinct codes, keeping some places free.
    void Reserve(std::size_t codes);
    // Where the search for a hash starts: the hash scaled to the places.
    std::size_t FirstPlace(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
    }
    std::size_t NextPlace(std::size_t place) const {
        return place + 1 == slots_.size() ? 0 : place + 1;
    }

    CategoryDocuments& documents_;
    BlockStore<CRCJCategoryItemCfg> entries_;
    std::vector<Slot> slots_;  // at most seven in ten in use
    std::uint32_t codes_ = 0;
};

}  // namespace kasys::classification
