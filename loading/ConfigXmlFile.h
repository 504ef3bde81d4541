#pragma once

// Loading one XML configuration file as every loader loads it
// (CXmlDocument::LoadFile, encoding detected).

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include "loading/FileShape.h"
#include "loading/Reporter.h"

namespace kasys::loading {

// Opens `path` with the reporter and loads it into `document`; the root
// element, or null when the file cannot be loaded (missing, unreadable, empty,
// not well-formed, wrongly encoded), which is then reported as a whole and
// leaves the loader no entries to read. A loaded file that is not
// well-formed XML 1.0 where the parser reads on is reported, when the
// reporter wants content, with a warning at each fault. Never writes to the
// file.
loom::access::CXmlElement* LoadConfigXml(loom::access::CXmlDocument& document, const CString& path,
                                         const Reporter& reporter);
// The same for a file of the shape `shape` (FileShapes.h), whose attributes
// that no loader reads are reported too when the reporter wants content
// (ReportUnreadAttributes).
loom::access::CXmlElement* LoadConfigXml(loom::access::CXmlDocument& document, const CString& path,
                                         const Reporter& reporter, const ElementShape& shape);

// Reports that the file `path`, which the loader cannot do without, is not
// there to be read: "file not found" where it is missing, otherwise why it
// cannot be looked up, in the words of LoadConfigXml ("cannot be opened (Too
// many levels of symbolic links)").
void ReportRequiredFileAbsent(const CString& path, const Reporter& reporter);

}  // namespace kasys::loading
