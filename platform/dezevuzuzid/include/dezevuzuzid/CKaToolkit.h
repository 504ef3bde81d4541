#pragma once

#include <atl/CSimpleArray.h>
#include <atl/CString.h>

#include "dezevuzuzid/Export.h"

// Text utilities and number conversions of the application library.
class DEZEVUZUZID_API CKaToolkit {
public:
    // Appends the pieces of `text` between separators to `pieces`, in order,
    // keeping empty ones ("a;;b;" gives "a", "", "b", ""); the empty text gives
    // no piece.
    static void GetValueList(const CString& text, CSimpleArray<CString>& pieces, char16_t separator);

    // Full-width forms U+FF01..U+FF5E become their ASCII counterparts and U+3000
    // a blank; everything else is unchanged.
    static CString DBCtoSBC(CString text);

    // Skips leading white space, then reads the longest prefix of the form
    // [sign] digits [. digits] [(e|E) [sign] digits] with at least one digit;
    // 0 for the empty text or a text without such a prefix.
    static double StringToDouble(CString text);
    // StringToDouble rounded to `n` decimal places, half away from zero.
    static double StringToDoubleEx(CString text, int n);
};
