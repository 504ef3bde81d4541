#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "loom/Export.h"
#include "loom/access/XmdxDocumentReader.h"
#include "loom/access/XmdxWriter.h"

namespace loom::access {

class CXmlElement;
class CXmdxElementView;

// An element that `xmdx dump` cannot write as XML which compiles back to the
// same document.
struct LOOM_API CXmdxDumpFault {
    std::uint64_t record;  // the offset of its record
    int line;              // of its start tag in the dump
    std::string reason;    // UTF-8: "attribute \"a\" holds U+0000, which XML 1.0 does not allow"
};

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
    // Writes the document to `out` as UTF-8 XML with a declaration, one
    // element per line, as it reads it; the XML compiles back to the same
    // document. Throws loom::Exception, before it writes anything, when the
    // document is damaged or holds an element that such XML cannot hold (see
    // ForEachDumpFault): the message gives the first one's record offset,
    // its line in the dump and the reason.
    static void Dump(CXmdxDocumentReader& document, std::ostream& out);
    // The same text as a string.
    static std::string Dump(CXmdxDocumentReader& document);
    // Calls `visit`, in the dump's order, for each element under `root` (the
    // root of its document) that the dump cannot write: a name that is not
    // an XML name or does not read back as the same bytes of code page 936,
    // or a value that XML 1.0 cannot hold (a NUL, another control character
    // than tab, line feed and carriage return, a lone surrogate, U+FFFE,
    // U+FFFF). Throws loom::Exception at a damaged record.
    static void ForEachDumpFault(const CXmdxElementView& root,
                                 const std::function<void(const CXmdxDumpFault&)>& visit);
};

}  // namespace loom::access
