#include "loom/access/XmlDocument.h"

#include "RememberedNames.h"
#include "StoredName.h"
#include "StoredText.h"
#include "XmlDocumentImpl.h"

namespace loom::access {
namespace {

// Names and values in the form the document keeps them (see StoredText).
std::string Utf8(const char16_t* text) {
    return StoredText::Encode(CString(text).view());
}

CString Text(const char* stored) {
    return StoredText::Decode(stored);
}

// A name as given by a caller (null: empty).
std::u16string_view NameView(const char16_t* name) {
    return name ? std::u16string_view(name) : std::u16string_view();
}

// The first attribute named `name`, or an empty one: the document's names
// are compared, as it keeps them, with the stored form of `name`.
pugi::xml_attribute FindAttribute(pugi::xml_node node, const char16_t* name) {
    if (const char* stored = RememberedNames::StoredFormOf(name))
        return node.attribute(stored);
    return node.attribute(StoredName(NameView(name)).c_str());
}

// Where the name of the attribute at `index` stands in the loaded text: the
// parser leaves the names where they lie.
TextPositions::Position AttrPosition(const CXmlElement& element, int index) {
    const pugi::xml_attribute attribute = CXmlDocumentImpl::AttributeAt(element, index);
    if (!attribute)
        return {};
    return CXmlDocumentImpl::PositionOf(element, attribute.name());
}

}  // namespace

// The flag selects nothing: every value gives the element children (see
// docs/platform-libraries.md).
CXmlElements* CXmlElement::GetChildElements(int /*flag*/) {
    return &CXmlDocumentImpl::ChildrenOf(*this);
}

CXmlElement* CXmlElement::GetChildElementAt(const char16_t* name, int /*flag*/) {
    return CXmlDocumentImpl::FindChild(*this, NameView(name));
}

int CXmlElement::GetChildElementCount() const {
    return CXmlDocumentImpl::CountChildren(*this);
}

CString CXmlElement::GetElementName() const {
    return Text(CXmlDocumentImpl::NodeOf(*this).name());
}

void CXmlElement::SetElementName(const char16_t* name) {
    CXmlDocumentImpl::NodeOf(*this).set_name(Utf8(name).c_str());
}

CString CXmlElement::GetAttrValue(const char16_t* name, const char16_t* defaultValue) const {
    const pugi::xml_attribute attribute = FindAttribute(CXmlDocumentImpl::NodeOf(*this), name);
    return attribute ? Text(attribute.value()) : CString(defaultValue);
}

void CXmlElement::SetAttrValue(const char16_t* name, const char16_t* value) {
    pugi::xml_node node = CXmlDocumentImpl::NodeOf(*this);
    pugi::xml_attribute attribute = FindAttribute(node, name);
    if (!attribute)
        attribute = CXmlDocumentImpl::AppendAttribute(*this, Utf8(name).c_str());
    attribute.set_value(Utf8(value).c_str());
}

int CXmlElement::GetAttrCount() const {
    return CXmlDocumentImpl::CountAttributes(*this);
}

CString CXmlElement::GetAttrName(int index) const {
    return Text(CXmlDocumentImpl::AttributeAt(*this, index).name());
}

CString CXmlElement::GetAttrValueAt(int index) const {
    return Text(CXmlDocumentImpl::AttributeAt(*this, index).value());
}

CString CXmlElement::GetText() const {
    return Text(CXmlDocumentImpl::NodeOf(*this).child_value());
}

int CXmlElement::GetSourceLine() const {
    return CXmlDocumentImpl::PositionOf(*this).line;
}

int CXmlElement::GetSourceColumn() const {
    return CXmlDocumentImpl::PositionOf(*this).column;
}

CXmlElement::SourcePosition CXmlElement::GetSourcePosition() const {
    const TextPositions::Position position = CXmlDocumentImpl::PositionOf(*this);
    return {position.line, position.column};
}

int CXmlElement::GetAttrSourceLine(int index) const {
    return AttrPosition(*this, index).line;
}

int CXmlElement::GetAttrSourceColumn(int index) const {
    return AttrPosition(*this, index).column;
}

}  // namespace loom::access
