#pragma once

#include <atl/CString.h>

#include <span>

namespace meridol::framework {

// `format` with every "%1" replaced by arguments[0] and every "%2" by
// arguments[1], in one pass from left to right: the inserted texts are not
// searched again. A placeholder without an argument stays as written; a null
// argument reads as the empty text, as does a null format.
CString SubstituteArguments(const char16_t* format, std::span<const char16_t* const> arguments);

}  // namespace meridol::framework
