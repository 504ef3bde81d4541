#pragma once

#include <compare>
#include <cstdint>

namespace kasys::tool {

// An element of the classification document as the classification reads it:
// a child of the document's root by its position, a catalog item by its
// pre-order number under "Catalog" (the "Catalog" element itself is 0), or a
// category entry by its position under "Category".
struct ClassificationPlace {
    enum class Part { kRootChild, kCatalog, kCategory };

    Part part;
    std::uint32_t number;

    friend auto operator<=>(const ClassificationPlace&, const ClassificationPlace&) = default;
};

}  // namespace kasys::tool
