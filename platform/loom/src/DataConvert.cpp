/*
 * Compares two UTF-16 strings unit by unit, a null pointer counting as empty.
 */
#include <string_view>

#include "loom/commkit/StringToolkit.h"

namespace loom::commkit {

bool DataConvert::StringEqual(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

}  // namespace loom::commkit
