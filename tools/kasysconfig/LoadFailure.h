#pragma once

// Why the document library could not load a configuration file, in the
// checker's words.

#include <loom/access/XmlDocument.h>

#include <string>

namespace kasys::tool {

struct LoadFailure {
    int line;    // 0 when the fault concerns the whole file
    int column;  // 0 when the fault concerns the whole file
    std::string message;
};

// From the library's account of a failed load: a file that cannot be read
// (no position), an encoding that it does not read or text that is not valid
// in the encoding (the library's own reason), or text that is not well-formed
// XML (the parser's reason at the line and column of the fault).
LoadFailure DescribeLoadFailure(const loom::access::CXmlLoadResult& result);

}  // namespace kasys::tool
