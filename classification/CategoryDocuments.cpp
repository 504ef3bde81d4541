/*
 * Appends documents to a vector and hands out their indexes, which stay valid because nothing is
 * removed.
 */
#include "classification/CategoryDocuments.h"

#include <utility>

namespace kasys::classification {

std::uint32_t CategoryDocuments::Add(StoredDocument document) {
    documents_.push_back(std::move(document));
    return static_cast<std::uint32_t>(documents_.size() - 1);
}

}  // namespace kasys::classification
