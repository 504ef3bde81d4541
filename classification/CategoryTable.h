#pragma once

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/CategoryDocuments.h"
#include "loading/FunctionRef.h"

class ClassificationReports;
class CRCJCatalogConfig;

namespace kasys::classification {

// The codes of a category's stored entries: an open-addressing hash table of
// entry numbers, so that no key is a heap block of its own. A repeated code
// replaces the earlier entry. Codes are compared as the entries' elements
// stored them when they were entered.
class CategoryTable {
public:
    // An entry as its document stores it: its element and its code's hash.
    struct StoredEntry {
        std::uint32_t record;
        std::uint32_t hash;
    };
    // The entries of each load: from which of the stored entries on, in
    // which document.
    struct LoadedElement {
        std::uint32_t document;
        std::uint32_t firstEntry;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The table of the entries `stored`, loaded as `loads` says from
    // `documents`, which outlive it.
    CategoryTable(const CategoryDocuments& documents, const std::vector<StoredEntry>& stored,
                  const std::vector<LoadedElement>& loads)
        : documents_(documents), stored_(stored), loads_(loads) {}
    CategoryTable(const CategoryTable&) = delete;
    CategoryTable& operator=(const CategoryTable&) = delete;

    static std::uint32_t CodeHash(std::u16string_view code);
    static std::uint32_t CodeHash(const loom::access::CXmdxElementView::RawAttr& code);

    // Enters the stored entries not entered yet, in their order, telling
    // `reports` (when not null) about each, with the catalog that the
    // entries name.
    void EnterStored(ClassificationReports* reports, const CRCJCatalogConfig* catalog);
    // The number of distinct codes.
    std::uint32_t CodeCount() const { return codes_; }
    // The number of the entry that holds `code`, or kNone.
    std::uint32_t Find(const CString& code) const;
    // The document of stored entry `number`, loaded as `loads` says.
    static std::uint32_t DocumentOf(const std::vector<LoadedElement>& loads, std::uint32_t number);

private:
    // A place of the hash table: the code's hash and the entry's number + 1
    // (0: the place is free).
    struct Slot {
        std::uint32_t hash;
        std::uint32_t entry;
    };
    using HoldsCode = kasys::loading::FunctionRef<bool(std::uint32_t entry)>;

    // Puts stored entry `number` into the table under its code, telling `reports`.
    void Put(std::uint32_t number, ClassificationReports* reports,
             const CRCJCatalogConfig* catalog);
    // The text of that attribute of stored entry `number`.
    CString TextOf(std::uint32_t number, std::string_view attribute) const;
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

    const CategoryDocuments& documents_;
    const std::vector<StoredEntry>& stored_;
    const std::vector<LoadedElement>& loads_;
    std::vector<Slot> slots_;  // at most seven in ten in use
    std::uint32_t entered_ = 0;
    std::uint32_t codes_ = 0;
};

}  // namespace kasys::classification
