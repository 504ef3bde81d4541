#pragma once

#include <atl/CString.h>
#include <pugixml.hpp>

#include <cstddef>

#include "ManifestText.h"

namespace meridol::framework {

// Reports a failed parse of a manifest in the reader's own words: what is
// wrong with the tag at the error and where, through ManifestText::Fail.
// `partial` is what pugixml parsed before the error.
class ManifestSyntaxError {
public:
    ManifestSyntaxError(const ManifestText& text, const pugi::xml_document& partial,
                        const pugi::xml_parse_result& result)
        : text_(text), partial_(partial), result_(result) {}

    [[noreturn]] void Raise() const;

private:
    [[noreturn]] void RaiseEndTagMismatch(std::size_t at) const;
    [[noreturn]] void RaiseAtEndTag(std::size_t tag) const;
    [[noreturn]] void RaiseInStartTag() const;
    [[noreturn]] void RaiseUnknownTag(std::size_t at) const;
    [[noreturn]] void RaiseInMarkup(std::size_t at) const;
    [[noreturn]] void RaiseAsParsed() const;
    pugi::xml_node LastNode() const;
    CString OpenElementBefore(std::size_t position) const;

    const ManifestText& text_;
    const pugi::xml_document& partial_;
    const pugi::xml_parse_result& result_;
};

}  // namespace meridol::framework
