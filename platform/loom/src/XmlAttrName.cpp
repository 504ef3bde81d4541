/*
 * Encodes a UTF-16 name when constructed; a null pointer counts as an empty name.
 */
#include "loom/access/XmlAttrName.h"

#include <string_view>

#include "StoredText.h"

namespace loom::access {

CXmlAttrName::CXmlAttrName(const char16_t* name)
    : stored_(StoredText::Encode(name ? std::u16string_view(name) : std::u16string_view())) {}

}  // namespace loom::access
