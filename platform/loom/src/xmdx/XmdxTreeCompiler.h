#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xmdx/XmdxCompileNames.h"
#include "xmdx/XmdxSpool.h"

namespace loom::access {

class CXmlElement;

// Compiles the XML tree under an element of a loaded document into XMDX,
// straight from the parser's nodes (no element handles), the names in code
// page 936 and the values in UTF-16. Throws loom::Exception naming the first
// element or attribute name that code page 936 cannot hold, with its line,
// before it hands out any byte.
//
// Version 2 is made in one walk over the tree, which numbers the names and
// encodes the attributes of each element as they come, but a record starts
// with the size of its subtree: the records wait in a spool, each with its
// size and counts (20 bytes) before its encoded attributes, until the root
// has closed. Then each record is written after its size, in pieces of about
// kPiece bytes. Besides the tree it holds about the output's size and 20
// bytes an element. Version 1 is laid out by CXmdxWriter in memory.
class CXmdxTreeCompiler {
public:
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    explicit CXmdxTreeCompiler(const CXmlElement& root);

    // Hands the document in that major version to `sink`, in order.
    void Compile(std::uint16_t version, const Sink& sink);

private:
    class Encode;
    class Fixed;

    // What comes before the attributes of a record of version 2 in the spool.
    struct Record {
        std::uint32_t size;  // after its size field, its subtree included
        std::uint32_t name;  // the number in the name table
        std::uint32_t attrCount;
        std::uint32_t childCount;
        std::uint32_t attrBytes;  // the spooled attributes after it
    };

    // An attribute value as version 2 stores it; the units of a value that
    // is not all ASCII are in units_.
    struct CompactValue {
        std::size_t length;  // of the stored text
        bool ascii;
        bool narrow;
        std::uint32_t form;
        std::size_t bytes;
    };

    void CompileCompact(const Sink& sink);
    void WriteRecords(const Sink& sink);
    std::vector<std::uint8_t> CompileFixed();
    // The id of the element's name, whose parent's name has id `parent`
    // (CXmdxCompileNames::kNone for the root).
    std::uint32_t ElementName(pugi::xml_node element, std::uint32_t parent);
    // The id of the name of the element's attribute at `index`.
    std::uint32_t AttributeName(pugi::xml_node element, pugi::xml_attribute attribute,
                                std::uint32_t elementName, std::size_t index);
    [[noreturn]] void Unencodable(const char* what, std::uint32_t name,
                                  pugi::xml_node element) const;
    CompactValue CompactValueOf(const char* value);
    // The units of the stored text in units_.
    void Decode(const char* value, std::size_t length);

    const CXmlElement& root_;
    CXmdxCompileNames names_;
    CXmdxSpool spool_;  // version 2: the records in document order
    std::size_t records_ = 0;
    std::uint32_t rootSize_ = 0;
    std::u16string units_;
};

}  // namespace loom::access
