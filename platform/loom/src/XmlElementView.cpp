#include "loom/access/XmlElementView.h"

#include <pugixml.hpp>

#include <algorithm>

#include "StoredText.h"
#include "XmlDocumentImpl.h"
#include "loom/access/XmlDocument.h"

namespace loom::access {
namespace {

pugi::xml_node NodeAt(void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node));
}

// `node` when it is an element, else the next element after it among its
// siblings; null when there is none. The type of the empty node ends the walk,
// so a step costs two calls into the parser.
void* ElementFrom(pugi::xml_node node) {
    for (;; node = node.next_sibling()) {
        switch (node.type()) {
            case pugi::node_element:
                return node.internal_object();
            case pugi::node_null:
                return nullptr;
            default:
                break;
        }
    }
}

}  // namespace

CXmlElementView CXmlElementView::FirstChildOf(CXmlElement& parent, int /*flag*/) {
    void* const child = ElementFrom(CXmlDocumentImpl::NodeOf(parent).first_child());
    return child ? CXmlElementView(child, &parent, 0) : CXmlElementView();
}

CXmlElementView CXmlElementView::FirstChild(int /*flag*/) const {
    void* const child = ElementFrom(NodeAt(node_).first_child());
    return child ? CXmlElementView(child, &Element(), 0) : CXmlElementView();
}

CXmlElementView CXmlElementView::NextSibling() const {
    void* const next = ElementFrom(NodeAt(node_).next_sibling());
    return next ? CXmlElementView(next, parent_, index_ + 1) : CXmlElementView();
}

unsigned CXmlElementView::ChildCount() const {
    unsigned count = 0;
    for (void* child = ElementFrom(NodeAt(node_).first_child()); child;
         child = ElementFrom(NodeAt(child).next_sibling()))
        ++count;
    return count;
}

std::optional<std::string_view> CXmlElementView::StoredAttr(const CXmlAttrName& name) const {
    const pugi::xml_attribute attribute = NodeAt(node_).attribute(name.Stored());
    if (!attribute)
        return std::nullopt;
    return std::string_view(attribute.value());
}

void CXmlElementView::StoredAttrs(std::span<const CXmlAttrName> names,
                                  std::span<std::optional<std::string_view>> stored) const {
    std::fill(stored.begin(), stored.end(), std::nullopt);
    std::size_t left = names.size();
    // Attributes mostly come in the order of the names: each is first
    // compared with the name after the one the attribute before it had.
    std::size_t expected = 0;
    for (pugi::xml_attribute attribute = NodeAt(node_).first_attribute(); attribute && left > 0;
         attribute = attribute.next_attribute()) {
        const char* const name = attribute.name();
        for (std::size_t tried = 0, i = expected; tried < names.size(); ++tried) {
            const std::size_t next = i + 1 == names.size() ? 0 : i + 1;
            if (names[i].Names(name)) {
                if (!stored[i]) {
                    stored[i] = std::string_view(attribute.value());
                    --left;
                }
                expected = next;
                break;
            }
            i = next;
        }
    }
}

CString CXmlElementView::Attr(const CXmlAttrName& name) const {
    const std::optional<std::string_view> stored = StoredAttr(name);
    return stored ? StoredText::Decode(*stored) : CString();
}

std::size_t CXmlElementView::DecodeValue(std::string_view stored, char16_t* out) {
    return StoredText::DecodeTo(stored, out);
}

CXmlElement& CXmlElementView::Element() const {
    return *parent_->GetChildElements(1)->GetAt(index_);
}

}  // namespace loom::access
