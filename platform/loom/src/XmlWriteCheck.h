#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace loom::access {

// Finds what in a document cannot be written as well-formed XML 1.0: an
// element or attribute name that is not an XML name, an attribute name that an
// element repeats, or a character that XML 1.0 does not allow (controls other
// than tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF)
// in a value or a text. Names and values are in the document's stored form
// (see StoredText). The walk needs no recursion.
class XmlWriteCheck {
public:
    // What is wrong with the first faulty node in document order, and where
    // ("element /配置/Item[2]: attribute "Value" holds U+0001, ..."), or
    // nothing when the whole document can be written.
    static std::optional<std::string> FirstFault(pugi::xml_node document);
    // Why `name` (UTF-8) is not an XML name ("is empty, which no XML name
    // is", "\"1a\" is not an XML name: U+0031 cannot be character 1 of a
    // name"), or nothing when it is one.
    static std::optional<std::string> NameFault(std::string_view name);
    // Why `text` cannot be written as XML 1.0 ("holds U+0000, which XML 1.0
    // does not allow"), or nothing when it can.
    static std::optional<std::string> TextFault(std::u16string_view text);
};

}  // namespace loom::access
