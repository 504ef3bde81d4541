/*
 * Decides once for each distinct GBK name whether a dump can carry it, and keeps its UTF-8 form
 * with the first fault found.
 */
#include "xmdx/XmdxDumpNames.h"

#include <atl/CString.h>

#include "XmlWriteCheck.h"

namespace loom::access {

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
    // Decoding alone is not enough: bytes may decode to a character that encodes to different
    // bytes, and the compiled dump would then differ from the document.
    const std::optional<std::string>& back = codec_.Encode(CString::FromUtf8(*utf8));
    if (!back || *back != gbk)
        return {*utf8, "\"" + PrintableUtf8(*utf8) +
                           "\" does not read back as the same bytes of code page 936"};
    const std::optional<std::string> fault = XmlWriteCheck::NameFault(*utf8);
    if (fault)
        return {std::move(*utf8), PrintableUtf8(*fault)};
    return {std::move(*utf8), std::nullopt};
}

}  // namespace loom::access
