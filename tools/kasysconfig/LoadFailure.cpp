#include "tools/kasysconfig/LoadFailure.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace kasys::tool {
namespace {

constexpr std::string_view kUnsupportedEncoding = "unsupported encoding ";

bool Mentions(std::string_view reason, std::initializer_list<std::string_view> marks) {
    return std::any_of(marks.begin(), marks.end(), [reason](std::string_view mark) {
        return reason.find(mark) != std::string_view::npos;
    });
}

}  // namespace

LoadFailure DescribeLoadFailure(const loom::access::CXmlLoadResult& result) {
    const std::string reason = result.description.ToUtf8();
    if (result.line == 0)
        return {0, 0, "cannot read file: " + reason};
    if (reason.starts_with(kUnsupportedEncoding))
        return {0, 0,
                "encoding " + reason.substr(kUnsupportedEncoding.size()) + " is not supported"};
    // The text decoder's reasons: an encoding that it refuses for the whole
    // file, or bytes at a place that are not valid in the file's encoding.
    if (Mentions(reason, {"encoding "}))
        return {0, 0, reason};
    if (Mentions(reason, {"byte sequence", "NUL character"}))
        return {result.line, result.column, reason};
    return {result.line, result.column, "not well-formed: " + reason};
}

}  // namespace kasys::tool
