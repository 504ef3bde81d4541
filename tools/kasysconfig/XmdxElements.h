#pragma once

// Reading XMDX elements as the classification reads them: through the checked
// records in place (CXmdxElementView), without a reader per element.

#include <atl/CString.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>

#include <string_view>

namespace kasys::tool {

// The record behind `element`, valid while the element's reader lives; the
// empty element when the reader has none (every reader of a stored document has).
loom::access::CXmdxElementView ViewOf(const loom::access::CXmdxElmReader& element);

// The value of the element's first attribute of that name as stored: its
// UTF-16LE bytes inside the document, valid while a reader of the document
// lives; empty when the attribute is absent. Equal values have equal bytes.
std::string_view StoredAttr(const loom::access::CXmdxElementView& element, const char* name);

// The text of a stored value.
CString DecodeStored(std::string_view bytes);

}  // namespace kasys::tool
