#pragma once

#include <atl/CString.h>

#include <string_view>
#include <vector>

namespace meridol::framework {

// An element without child elements: its name and its text, trimmed of
// surrounding white space.
struct XmlLeaf {
    CString name;
    CString text;
};

struct XmlLeaves {
    CString root;                 // name of the root element
    std::vector<XmlLeaf> leaves;  // the wanted ones, in document order
};

// The leaves whose parent lies at `parentPath` (element names from the root
// down). The reader is strict and small: elements and texts only, no
// declaration, attributes, comments, CDATA or DTD; the five predefined
// entities in texts; white space (CR LF too) between elements. Elements nest
// to any depth (the reader keeps its own stack, and its work grows with the
// document's length alone). A document outside that form raises
// MeridolException "<source>: malformed manifest: <what> at character <n>".
XmlLeaves ReadXmlLeaves(std::u16string_view document,
                        const std::vector<std::u16string_view>& parentPath, const CString& source);

}  // namespace meridol::framework
