#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kasys::test {

// `text` converted from the encoding `from` to `to` by iconv (names as iconv
// takes them: "UTF-8", "GBK", "UTF-16LE" ...); nothing when iconv cannot.
std::optional<std::string> Transcoded(std::string_view text, const char* from, const char* to);

// A UTF-8 text in the encoding `to`; the text itself where it cannot be.
std::string EncodedOrSame(const std::string& utf8, const char* to);

}  // namespace kasys::test
