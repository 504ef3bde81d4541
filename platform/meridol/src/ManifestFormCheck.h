#pragma once

#include <atl/CString.h>
#include <pugixml.hpp>

#include <cstddef>

#include "ManifestText.h"

namespace meridol::framework {

// Walks a parsed manifest in document order, without recursion, and refuses
// the first thing outside the manifest's form: markup other than elements and
// texts (declarations, comments, processing instructions, CDATA, a DTD),
// attributes, entities other than the five predefined ones, text outside the
// root element or beside child elements, and a second root element. Each is
// reported where it is found in the text, through ManifestText::Fail.
//
// The tree may be what pugixml parsed before a syntax error: a fault that lies
// before the error is then reported first, as the text reads.
class ManifestFormCheck {
public:
    explicit ManifestFormCheck(const ManifestText& text) : text_(text) {}

    void Run(const pugi::xml_document& document);

    // The faults that a syntax error can also show: a start tag that does not
    // end after the element's name and blanks, and markup at the '<' of `tag`.
    [[noreturn]] static void FailInStartTag(const ManifestText& text, pugi::xml_node element);
    [[noreturn]] static void FailMarkup(const ManifestText& text, std::size_t tag);

private:
    void Enter(pugi::xml_node node);
    void Leave(pugi::xml_node element) const;
    void EnterElement(pugi::xml_node element);
    void EnterText(pugi::xml_node text) const;
    void EnterTopLevelText(std::size_t start) const;
    void CheckEntities(std::size_t start) const;
    std::size_t EntityEnd(std::size_t ampersand) const;
    void FailAfterStartTag(const CString& what, pugi::xml_node element) const;

    const ManifestText& text_;
    bool rootSeen_ = false;
};

}  // namespace meridol::framework
