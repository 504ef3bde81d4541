/*
 * Turns the library's load result into a checker message, keeping line and column just for the
 * failures that point at a place in the text.
 */
#include "tools/kasysconfig/LoadFailure.h"

#include <string_view>

namespace kasys::tool {
namespace {

constexpr std::string_view kUnsupportedEncoding = "unsupported encoding ";

}  // namespace

LoadFailure DescribeLoadFailure(const loom::access::CXmlLoadResult& result) {
    using loom::access::CXmlLoadFailure;
    const std::string reason = result.description.ToUtf8();
    switch (result.failure) {
        case CXmlLoadFailure::kEncoding:
            if (reason.starts_with(kUnsupportedEncoding))
                return {
                    // Rewords by cutting the fixed prefix: "unsupported encoding X" becomes
                    // "encoding X is not supported". Other encoding reasons pass unchanged below.
                    0, 0,
                    "encoding " + reason.substr(kUnsupportedEncoding.size()) + " is not supported"};
            return {0, 0, reason};
        case CXmlLoadFailure::kInvalidText:
            return {result.line, result.column, reason};
        case CXmlLoadFailure::kSyntax:
            return {result.line, result.column, "not well-formed: " + reason};
        case CXmlLoadFailure::kFile:
        // kNone has no wording of its own and shares the unreadable-file message.
        case CXmlLoadFailure::kNone:
            break;
    }
    return {0, 0, "cannot read file: " + reason};
}

}  // namespace kasys::tool
