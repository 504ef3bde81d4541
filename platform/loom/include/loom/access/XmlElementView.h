#pragma once

#include <atl/CString.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "loom/Export.h"
#include "loom/access/XmlAttrName.h"

namespace loom::access {

class CXmlElement;

// An element child of a loaded document, read in place for a walk that only
// reads: a small value that owns nothing. Going from a child to the next
// builds no child list, and an attribute is looked up by a name put in the
// document's form once (CXmlAttrName). The element's handle, which reports
// and writes need, is made when asked for (Element()) and when the walk goes
// down to the element's own children (FirstChild), which builds the child
// list of its parent once.
//
// A view is valid as long as the handle of its parent: until the document is
// destroyed or loaded again. Views read as the element interface reads, so
// any number of threads may walk a document at once.
class LOOM_API CXmlElementView {
public:
    // The empty view: no element.
    CXmlElementView() = default;

    // The first element child of `parent`, or the empty view; the flag selects
    // nothing, as in GetChildElements.
    static CXmlElementView FirstChildOf(CXmlElement& parent, int flag);

    explicit operator bool() const { return node_ != nullptr; }

    // The first element child of this element, or the empty view.
    CXmlElementView FirstChild(int flag) const;
    // The next element child of the same parent, or the empty view.
    CXmlElementView NextSibling() const;
    // Number of element children.
    unsigned ChildCount() const;

    // The value of the first attribute `name` in the form the document keeps
    // it (DecodeValue makes the text of it); nothing when there is none.
    std::optional<std::string_view> StoredAttr(const CXmlAttrName& name) const;
    // What StoredAttr gives for each of `names` (distinct names), into
    // `stored` (as long as `names`), in one walk over the element's
    // attributes: for an element that is read for several attributes.
    void StoredAttrs(std::span<const CXmlAttrName> names,
                     std::span<std::optional<std::string_view>> stored) const;
    // The attribute's text, the empty text when it is absent (GetAttrValue(name, u"")).
    CString Attr(const CXmlAttrName& name) const;
    // Writes the text of a value that StoredAttr gave at `out` (room for one
    // code unit a byte) and returns the number of code units.
    static std::size_t DecodeValue(std::string_view stored, char16_t* out);

    // The element's handle in its document, the one its parent's child list
    // holds at the view's place.
    CXmlElement& Element() const;

private:
    CXmlElementView(void* node, CXmlElement* parent, unsigned index)
        : node_(node), parent_(parent), index_(index) {}

    void* node_ = nullptr;           // pugi::xml_node_struct*
    CXmlElement* parent_ = nullptr;  // the handle of the parent
    unsigned index_ = 0;             // the place in the parent's child list
};

}  // namespace loom::access
