#pragma once

// Texts put into URIs: the catalog of the schemas, the SARIF log of a check.

#include <string>
#include <string_view>

namespace kasys::cli {

// `text` (UTF-8) with each byte percent-encoded ("%E5") but the unreserved
// characters (ASCII letters and digits, "-._~") and those in `kept`, e.g.
// PercentEncoded("基/a b", "/") is "%E5%9F%BA/a%20b".
std::string PercentEncoded(std::string_view text, std::string_view kept);

}  // namespace kasys::cli
