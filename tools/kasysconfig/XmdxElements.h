#pragma once

// Reading XMDX elements as the classification reads its catalog: through the
// checked records in place (CXmdxElementView), without a reader per element.

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>

namespace kasys::tool {

// The record behind `element`, valid while the element's reader lives; the
// empty element when the reader has none (every reader of a stored document has).
loom::access::CXmdxElementView ViewOf(const loom::access::CXmdxElmReader& element);

// The attribute's text, the empty text when it is absent.
CString TextAttr(const loom::access::CXmdxElementView& element, const char* name);

}  // namespace kasys::tool
