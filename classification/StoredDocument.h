#pragma once

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace kasys::classification {

// A document read in place: a share of its bytes, which keeps them while the
// loaded objects refer to its records, and the view of one record, from which
// the views of the others are made again when they are asked for.
class StoredDocument {
public:
    // No document: no record, every attribute absent.
    StoredDocument() = default;
    // The document of `element`, which is backed by a stored record
    // (StoredElement), or empty.
    explicit StoredDocument(const loom::access::CXmdxElmReader& element);

    // The view of the element the document was made from.
    const loom::access::CXmdxElementView& Element() const { return element_; }
    // The view of the element at `record`; the empty element when there is no document.
    loom::access::CXmdxElementView Reopen(std::uint32_t record) const;
    // The first attribute of that name of the element at `record` (the
    // Offset() of a view of this document); false when there is none.
    bool FindAttr(std::uint32_t record, std::string_view name,
                  loom::access::CXmdxElementView::RawAttr& found) const;
    // The text of that attribute; empty when there is none.
    CString Text(std::uint32_t record, std::string_view name) const;
    // Calls `visit(RawAttr)` for the attributes of the element at `record`
    // while it returns true (CXmdxElementView::ForEachRawAttrOf); none when
    // there is no document.
    template <class Visit>
    void ForEachRawAttr(std::uint32_t record, Visit&& visit) const {
        if (share_)
            element_.ForEachRawAttrOf(record, visit);
    }

private:
    std::shared_ptr<const void> share_;
    loom::access::CXmdxElementView element_;
};

}  // namespace kasys::classification
