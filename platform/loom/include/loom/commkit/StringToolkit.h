#pragma once

#include <atl/CString.h>

#include "loom/Export.h"

namespace loom::commkit {

class LOOM_API CStringToolkit {
public:
    // Number of pieces that `separator` divides `text` into: one more than the
    // number of separators (so 1 for the empty text).
    static int CountWord(CString text, char16_t separator);
};

class LOOM_API DataConvert {
public:
    // Exact comparison: same length, same code units; null reads as empty.
    static bool StringEqual(const char16_t* a, const char16_t* b);
};

}  // namespace loom::commkit
