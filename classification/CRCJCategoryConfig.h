#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "classification/BlockStore.h"
#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryItemCfg.h"
#include "classification/CategoryTexts.h"
#include "classification/ClassificationReports.h"
#include "service/IRCJStructConfig.h"

namespace loom::access {
class CXmdxElementView;
class CXmdxElmReader;
}  // namespace loom::access

// The category table: code → category item. A repeated code replaces the
// earlier item. The items and their texts live in a few blocks, and the codes
// are found through an open-addressing hash table of item numbers, so that
// neither an entry nor a key is a heap block of its own and the table is
// destroyed block by block.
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

    // Reads a stored record's children in place.
    void LoadStored(const loom::access::CXmdxElementView& category, ClassificationReports* reports,
                    const CRCJCatalogConfig* catalog);
    // Reads the children through their own readers.
    void LoadThroughReaders(loom::access::CXmdxElmReader& category, ClassificationReports* reports,
                            const CRCJCatalogConfig* catalog);
    // Puts item `number` into the table under its code, whose hash is
    // `hash`, telling `reports`.
    void Enter(std::uint32_t number, std::uint32_t hash, ClassificationReports* reports,
               const CRCJCatalogConfig* catalog);
    // The same without reports: the item that held the code before, or null.
    const CRCJCategoryItemCfg* Put(std::uint32_t number, std::uint32_t hash);
    // The place of `code`: the one holding it, or the free one where it goes.
    std::size_t PlaceOf(std::u16string_view code, std::uint32_t hash) const;
    // Makes room for `codes` distinct codes, keeping at most half the places in use.
    void Reserve(std::size_t codes);

    kasys::classification::CategoryTexts texts_;
    kasys::classification::BlockStore<CRCJCategoryItemCfg> entries_;
    std::vector<Slot> slots_;  // a power of two of them, at most half in use
    std::uint32_t count_ = 0;
};
