#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loom/Export.h"
#include "loom/access/XmdxDocumentReader.h"
#include "loom/access/XmdxWriter.h"

namespace loom::access {

class CXmlElement;

// Turns XML into XMDX and back. Both walk the tree with an explicit stack, so
// the depth of a document costs no machine stack. Only elements and
// attributes are carried over: text, comments and processing instructions of
// the XML are not part of an XMDX document.
class LOOM_API CXmdxConverter {
public:
    // The XMDX bytes of the tree under `root` in that major version of the
    // format (CXmdxWriter::kVersion1 or kVersion2), names in code page 936.
    // Throws loom::Exception naming the first element or attribute name that
    // code page 936 cannot hold.
    static std::vector<std::uint8_t> Compile(CXmlElement& root,
                                             std::uint16_t version = CXmdxWriter::kVersion2);
    // The document as UTF-8 XML with a declaration, one element per line.
    // Throws loom::Exception when the document is damaged.
    static std::string Dump(CXmdxDocumentReader& document);
};

}  // namespace loom::access
