#pragma once

#include <atl/CString.h>

#include <string_view>
#include <vector>

namespace meridol::framework {

// An element without child elements: its path from the root ("a/b/c") and
// its text, trimmed of surrounding white space.
struct XmlLeaf {
    CString path;
    CString text;
};

struct XmlLeaves {
    CString root;                 // name of the root element
    std::vector<XmlLeaf> leaves;  // in document order
};

// A strict reader of small XML documents made of elements and texts: no
// declaration, attributes, comments, CDATA or DTD; the five predefined
// entities in texts; white space (CR LF too) between elements. Elements
// nest to any depth (the reader keeps its own stack). A document outside
// that form raises MeridolException "<source>: malformed manifest: <what> at
// character <n>".
XmlLeaves ReadXmlLeaves(std::u16string_view document, const CString& source);

}  // namespace meridol::framework
