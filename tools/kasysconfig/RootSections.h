#pragma once

// Files whose loader looks up named children of the root
// (GetChildElementAt): a second child of such a name, and a child of any other
// name, are never read.

#include <loom/access/XmlDocument.h>

#include <initializer_list>

#include "tools/kasysconfig/CheckedXmlFile.h"

namespace kasys::tool {

// Warns at every child of `root` (null: nothing) that is not the first of one
// of `names`.
void CheckRootSections(CheckedXmlFile& file, loom::access::CXmlElement* root,
                       std::initializer_list<const char16_t*> names);

}  // namespace kasys::tool
