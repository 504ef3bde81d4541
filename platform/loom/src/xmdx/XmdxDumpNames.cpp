#include "xmdx/XmdxDumpNames.h"

#include "XmlWriteCheck.h"

#include <cstdio>

namespace loom::access {
namespace {

// The text with its control characters written "\x00", so that a message
// shows them.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}

}  // namespace

const XmdxDumpNames::Name& XmdxDumpNames::Of(std::string_view gbk) {
    const auto found = names_.find(gbk);
    if (found != names_.end())
        return found->second;
    return names_.emplace(gbk, Judge(gbk)).first->second;
}

XmdxDumpNames::Name XmdxDumpNames::Judge(std::string_view gbk) {
    std::optional<std::string> utf8 = codec_.DecodeToUtf8(gbk);
    if (!utf8)
        return {{}, "holds bytes that are not code page 936 (GBK)"};
    const std::optional<std::string>& back = codec_.Encode(CString::FromUtf8(*utf8));
    if (!back || *back != gbk)
        return {*utf8, "\"" + Printable(*utf8) +
                           "\" does not read back as the same bytes of code page 936"};
    const std::optional<std::string> fault = XmlWriteCheck::NameFault(*utf8);
    if (fault)
        return {std::move(*utf8), Printable(*fault)};
    return {std::move(*utf8), std::nullopt};
}

}  // namespace loom::access
