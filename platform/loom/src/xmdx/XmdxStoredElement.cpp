/*
 * Presents one record of a shared image as an element reader. Lookups go to the view, and
 * attribute values are decoded only when found or visited. Each child opened from a record holds
 * its own share of the image, so it can outlive its parent.
 */
#include "xmdx/XmdxStoredElement.h"

#include <utility>

namespace loom::access {

// The view is built from image_, since the parameter has already been moved from; the image must
// not be null.
CXmdxStoredElement::CXmdxStoredElement(std::shared_ptr<const CXmdxImage> image,
                                       std::uint64_t offset, std::uint64_t minStart,
                                       std::uint64_t limit)
    : image_(std::move(image)), view_(*image_, offset, minStart, limit) {}

bool CXmdxStoredElement::FindAttr(std::string_view name, CString& value) const {
    CXmdxElementView::RawAttr found;
    if (!view_.FindAttr(name, found))
        return false;
    CXmdxElementView::Decode(found, value);
    return true;
}

void CXmdxStoredElement::ForEachAttr(const AttrVisitor& visit) const {
    view_.ForEachRawAttr([&visit](const CXmdxElementView::RawAttr& attr) {
        CString value;
        CXmdxElementView::Decode(attr, value);
        visit(attr.name, value);
    });
}

IXmdxElementReader* CXmdxStoredElement::OpenChild(int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= view_.ChildCount()) {
        return new CXmdxStoredElement();
    }
    return new CXmdxStoredElement(image_, view_.Child(static_cast<std::uint32_t>(index)));
}

IXmdxElementReader* CXmdxStoredElement::OpenChild(std::string_view name) const {
    // The index goes through the range check above, so one outside the children gives the empty
    // element, not null.
    return OpenChild(static_cast<int>(view_.FindChild(name)));
}

}  // namespace loom::access
