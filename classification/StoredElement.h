#pragma once

#include <loom/access/XmdxElmReader.h>

namespace kasys::classification {

// `element` when it is backed by a stored record (IXmdxElementReader::GetView);
// otherwise a reader of a copy of its whole subtree, written as a document of
// its own, so that the classification reads every element in place. A wrapper
// without an element stays without one.
loom::access::CXmdxElmReader StoredElement(loom::access::CXmdxElmReader element);

}  // namespace kasys::classification
