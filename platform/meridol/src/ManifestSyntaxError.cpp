#include "ManifestSyntaxError.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "ManifestFormCheck.h"

namespace meridol::framework {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

}  // namespace

// pugixml gives the offset of the error; at the very end of the text it may
// give the offset of the last character instead, which the cases allow for.
void ManifestSyntaxError::Raise() const {
    const std::size_t at = text_.CharacterAt(result_.offset);
    switch (result_.status) {
        case pugi::status_end_element_mismatch:
            RaiseEndTagMismatch(at);
        case pugi::status_bad_end_element:
            RaiseAtEndTag(text_.Characters().rfind(u"</", at == 0 ? 0 : at - 1));
        case pugi::status_bad_start_element:
        case pugi::status_bad_attribute:
            RaiseInStartTag();
        case pugi::status_unrecognized_tag:
            RaiseUnknownTag(at);
        case pugi::status_bad_pi:
        case pugi::status_bad_comment:
        case pugi::status_bad_cdata:
        case pugi::status_bad_doctype:
            RaiseInMarkup(at);
        case pugi::status_out_of_memory:
            throw std::bad_alloc();
        default:
            RaiseAsParsed();
    }
}

// At the name of an end tag that closes no open element, or at the end of the
// text when an element is left open (also when a text in it runs into a last
// '<').
void ManifestSyntaxError::RaiseEndTagMismatch(std::size_t at) const {
    if (at >= 2 && text_.At(at - 2, u"</"))
        RaiseAtEndTag(at - 2);
    if (text_.Characters().ends_with(u"</"))
        RaiseAtEndTag(text_.Size() - 2);
    if (text_.Characters().ends_with(u"<"))
        text_.Fail(u"expected an element name", text_.Size());
    text_.Fail(u"element <" + OpenElementBefore(text_.Size()) + u"> is not closed", text_.Size());
}

void ManifestSyntaxError::RaiseAtEndTag(std::size_t tag) const {
    if (tag == kNone)
        RaiseAsParsed();
    const std::size_t nameStart = tag + 2;
    const CString name(text_.NameAt(nameStart));
    if (name.IsEmpty())
        text_.Fail(u"expected an element name", nameStart);
    const std::size_t close = text_.SkipSpace(nameStart + name.view().size());
    if (!text_.At(close, u">"))
        text_.Fail(u"expected '>' after </" + name, close);
    const CString open = OpenElementBefore(tag);
    if (open.IsEmpty())
        text_.Fail(u"end tag </" + name + u"> without a start tag", close + 1);
    text_.Fail(u"end tag </" + name + u"> does not close <" + open + u">", close + 1);
}

// The start tag of the element parsed last.
void ManifestSyntaxError::RaiseInStartTag() const {
    const pugi::xml_node element = LastNode();
    if (element.type() != pugi::node_element)
        RaiseAsParsed();
    ManifestFormCheck::FailInStartTag(text_, element);
}

// Just after a '<' or "<!" that starts no known kind of tag.
void ManifestSyntaxError::RaiseUnknownTag(std::size_t at) const {
    std::size_t tag = at;
    if (at >= 1 && text_.At(at - 1, u"<"))
        tag = at - 1;
    else if (at >= 2 && text_.At(at - 2, u"<!"))
        tag = at - 2;
    if (text_.At(tag, u"<!"))
        ManifestFormCheck::FailMarkup(text_, tag);
    text_.Fail(u"expected an element name", tag + 1);
}

// Somewhere inside markup that began after the node parsed last.
void ManifestSyntaxError::RaiseInMarkup(std::size_t at) const {
    const pugi::xml_node last = LastNode();
    const std::size_t from = last ? text_.CharacterOf(last) : 0;
    const std::u16string_view characters = text_.Characters();
    const std::size_t tag = std::min(characters.find(u"<?", from), characters.find(u"<!", from));
    ManifestFormCheck::FailMarkup(text_, tag == kNone ? at : tag);
}

// In pugixml's words, for the errors that the cases above do not expect.
void ManifestSyntaxError::RaiseAsParsed() const {
    text_.Fail(CString::FromUtf8(result_.description()), text_.CharacterAt(result_.offset));
}

pugi::xml_node ManifestSyntaxError::LastNode() const {
    pugi::xml_node node = partial_;
    while (node.last_child())
        node = node.last_child();
    return node == partial_ ? pugi::xml_node() : node;
}

// pugixml does not tell which element is open at an error: the parent of an
// element put at that point of the text does.
CString ManifestSyntaxError::OpenElementBefore(std::size_t position) const {
    pugi::xml_document document;
    text_.Parse(document, position, u"<m/>");
    pugi::xml_node marker = document;
    while (marker.last_child())
        marker = marker.last_child();
    const pugi::xml_node open = marker.parent();
    return open.type() == pugi::node_element ? CString::FromUtf8(open.name()) : CString();
}

}  // namespace meridol::framework
