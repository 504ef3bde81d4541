#pragma once

#include <loom/access/XmlDocument.h>

#include <initializer_list>

#include "loading/Reporter.h"

namespace kasys::loading {

// Reports the children of `root` that a loader which reads the first child of
// each of `names` never reads: children of other names, and later children
// of the same name.
void ReportUnreadSections(const Reporter& reporter, loom::access::CXmlElement& root,
                          std::initializer_list<const char16_t*> names);

}  // namespace kasys::loading
