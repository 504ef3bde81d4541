#include "ManifestFormCheck.h"

#include <string_view>

namespace meridol::framework {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

CString NameOf(pugi::xml_node node) {
    return CString::FromUtf8(node.name());
}

}  // namespace

// Points at the first character after the name and its blanks: in "<a  b="1">" the name starts at
// 1 and the failure is reported at 4.
void ManifestFormCheck::FailInStartTag(const ManifestText& text, pugi::xml_node element) {
    const std::size_t nameStart = text.CharacterOf(element);
    text.Fail(u"attributes are not supported, expected '>' after <" + NameOf(element),
              text.SkipSpace(nameStart + text.NameAt(nameStart).size()));
}

void ManifestFormCheck::FailMarkup(const ManifestText& text, std::size_t tag) {
    if (tag < text.Characters().size() && text.Characters().substr(tag).starts_with(u"<![CDATA["))
        text.Fail(u"CDATA sections are not supported", tag);
    text.Fail(u"declarations, comments and processing instructions are not supported", tag);
}

// Each node is entered before its children, each element left after them.
void ManifestFormCheck::Run(const pugi::xml_document& document) {
    pugi::xml_node node = document.first_child();
    while (node) {
        Enter(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until a node has a next sibling, or ends the walk at the document. An element
        // without children is not passed to Leave, which would have no last child to look at.
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == document)
                return;
            Leave(node);
        }
        node = node.next_sibling();
    }
}

void ManifestFormCheck::Enter(pugi::xml_node node) {
    if (node.type() == pugi::node_element) {
        EnterElement(node);
    } else if (node.type() == pugi::node_pcdata) {
        EnterText(node);
    } else {
        // A markup node's name or value follows its "<?" or "<!".
        const std::size_t inside = text_.CharacterOf(node);
        // The search starts one before the name or value, since a value may itself begin with '<':
        // in "<!--<b-->" the value is at 4, and searching back from 3 finds the tag at 0.
        FailMarkup(text_, text_.Characters().rfind(u'<', inside == 0 ? 0 : inside - 1));
    }
}

void ManifestFormCheck::EnterElement(pugi::xml_node element) {
    // Attributes are checked first because they stand before the end of the tag, where the other
    // two faults are reported.
    if (element.first_attribute())
        FailInStartTag(text_, element);
    if (element.parent().type() == pugi::node_document) {
        if (rootSeen_)
            FailAfterStartTag(u"more than one root element", element);
        rootSeen_ = true;
    } else if (element.previous_sibling().type() == pugi::node_pcdata) {
        // Catches text before a child element, also between two of them; text after the last one
        // is left to Leave.
        FailAfterStartTag(u"text and elements mixed in <" + NameOf(element.parent()) + u">",
                          element);
    }
}

// Text after the last child element of `element`: refused at the element's
// end tag, which the text runs up to.
void ManifestFormCheck::Leave(pugi::xml_node element) const {
    const pugi::xml_node last = element.last_child();
    if (last.type() != pugi::node_pcdata || !last.previous_sibling())
        return;
    const CString name = NameOf(element);
    // Raw text has no '<' of its own, so the next one starts a tag: in "<a><b/>x</a>" it is at 8,
    // and the failure is reported at 12.
    const std::size_t endTag = text_.Characters().find(u'<', text_.CharacterOf(last));
    if (endTag == kNone || !text_.At(endTag, u"</") || text_.NameAt(endTag + 2) != name.view())
        return;  // cut short by a syntax error
    const std::size_t end = text_.TagEnd(endTag + 2, false);
    if (end != kNone)
        text_.Fail(u"text and elements mixed in <" + name + u">", end);
}

void ManifestFormCheck::EnterText(pugi::xml_node text) const {
    const std::size_t start = text_.CharacterOf(text);
    if (text.parent().type() == pugi::node_document)
        EnterTopLevelText(start);
    else
        CheckEntities(start);
}

void ManifestFormCheck::EnterTopLevelText(std::size_t start) const {
    // pugixml keeps the blanks in front of a text in its value, so they are skipped to reach the
    // first visible character.
    const std::size_t first = text_.SkipSpace(start);
    if (!rootSeen_)
        text_.Fail(u"expected the root element", first);
    std::size_t end = first + 1;
    if (text_.At(first, u"&")) {
        // A known entity counts as one character, so the reported end lies after its ';' and not
        // after the '&'.
        end = EntityEnd(first);
        if (end == kNone)
            text_.Fail(u"unknown entity", first);
    }
    text_.Fail(u"text outside the root element", end);
}

void ManifestFormCheck::CheckEntities(std::size_t start) const {
    const std::u16string_view characters = text_.Characters();
    for (std::size_t i = start; i < characters.size() && characters[i] != u'<'; ++i) {
        // Character references such as "&#65;" fail here too, as EntityEnd knows only the five
        // names.
        if (characters[i] == u'&' && EntityEnd(i) == kNone)
            text_.Fail(u"unknown entity", i);
    }
}

std::size_t ManifestFormCheck::EntityEnd(std::size_t ampersand) const {
    static constexpr std::u16string_view kEntities[] = {u"&lt;", u"&gt;", u"&amp;", u"&quot;",
                                                        u"&apos;"};
    for (const std::u16string_view entity : kEntities) {
        if (text_.At(ampersand, entity))
            return ampersand + entity.size();
    }
    return kNone;
}

// Unless the start tag is cut short by a syntax error, which comes first then.
void ManifestFormCheck::FailAfterStartTag(const CString& what, pugi::xml_node element) const {
    const std::size_t end = text_.TagEnd(text_.CharacterOf(element), true);
    if (end != kNone)
        text_.Fail(what, end);
}

}  // namespace meridol::framework
