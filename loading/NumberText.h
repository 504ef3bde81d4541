#pragma once

#include <atl/CString.h>

namespace kasys::loading {

// Whether CKaToolkit::StringToDouble reads all of `text`: white space, then
// [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa
// digit, then nothing but white space. The empty text is not a number.
bool IsWholeNumber(const CString& text);

}  // namespace kasys::loading
