#pragma once

#include <cstdint>
#include <vector>

#include "classification/StoredDocument.h"

namespace kasys::classification {

// The documents whose records the entries of a category table stand for: the
// one the table was loaded from, and any that an entry's own Load was given.
class CategoryDocuments {
public:
    CategoryDocuments() = default;
    CategoryDocuments(const CategoryDocuments&) = delete;
    CategoryDocuments& operator=(const CategoryDocuments&) = delete;

    // Keeps `document`; its number.
    std::uint32_t Add(StoredDocument document);
    const StoredDocument& operator[](std::uint32_t number) const { return documents_[number]; }

private:
    std::vector<StoredDocument> documents_;
};

}  // namespace kasys::classification
