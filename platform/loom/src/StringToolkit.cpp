/*
 * Counts the fields of a text as its separators plus one, so empty text gives 1.
 */
#include "loom/commkit/StringToolkit.h"

#include <algorithm>

namespace loom::commkit {

int CStringToolkit::CountWord(CString text, char16_t separator) {
    return 1 + static_cast<int>(std::count(text.str().begin(), text.str().end(), separator));
}

}  // namespace loom::commkit
