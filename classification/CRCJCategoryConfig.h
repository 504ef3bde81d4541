#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/BlockStore.h"
#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryItemCfg.h"
#include "classification/CategoryDocuments.h"
#include "classification/ClassificationReports.h"
#include "service/IRCJStructConfig.h"

namespace loom::access {
class CXmdxElementView;
}

// The category table: code → category item. A repeated code replaces the
// earlier item. The items live in a few blocks and stand for their elements
// in the document the table keeps (their texts are decoded on each call), and
// the codes are found through an open-addressing hash table of item numbers,
// so that neither an entry nor a key is a heap block of its own and the table
// is destroyed block by block.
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
    int GetCount() override { return static_cast<int>(count_); }
    bool FindByCode(const CString& code, IRCJCategoryItemCfg** item) override;

private:
    // A place of the hash table: the code's hash and the item's number + 1
    // (0: the place is free).
    struct Slot {
        std::uint32_t hash;
        std::uint32_t entry;
    };

    // Reads the children of `category`, an element of document `document`.
    void LoadChildren(const loom::access::CXmdxElementView& category, std::uint32_t document,
                      ClassificationReports* reports, const CRCJCatalogConfig* catalog);
    // Puts item `number` into the table under `code`, whose hash is `hash`,
    // telling `reports`.
    void Enter(std::uint32_t number, std::uint32_t hash, const CString& code,
               ClassificationReports* reports, const CRCJCatalogConfig* catalog);
    // The same without reports: the item that held the code before, or null.
    CRCJCategoryItemCfg* Put(std::uint32_t number, std::uint32_t hash, const CString& code);
    // The place of `code`: the one holding it, or the free one where it goes.
    std::size_t PlaceOf(const CString& code, std::uint32_t hash) const;
    // Makes room for `codes` distinct codes, keeping some places free.
    void Reserve(std::size_t codes);
    // Where the search for a hash starts: the hash scaled to the places.
    std::size_t FirstPlace(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
    }
    std::size_t NextPlace(std::size_t place) const {
        return place + 1 == slots_.size() ? 0 : place + 1;
    }

    kasys::classification::CategoryDocuments documents_;
    kasys::classification::BlockStore<CRCJCategoryItemCfg> entries_;
    std::vector<Slot> slots_;  // at most seven in ten in use
    std::uint32_t count_ = 0;
};
