#pragma once

#include <string>
#include <string_view>

namespace kasys::tool {

// Appends `text` as UTF-8; a lone surrogate becomes U+FFFD, as CString::ToUtf8
// writes it.
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace kasys::tool
