#include "tools/kasysconfig/commands/ToolProject.h"

#include <utility>

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// Reads `text` with `fromText`; the known texts for the message are those of
// the values from 1 up to the first that `toText` does not know.
template <class E>
E ParseEnumeration(const std::string& text, const char* what, E (*fromText)(const char16_t*, int),
                   const char16_t* (*toText)(E)) {
    const CString wide = CString::FromUtf8(text);
    const E value = fromText(wide, 0);
    if (value != E{} || wide.IsEmpty())
        return value;
    std::string known;
    for (int n = 1; *toText(static_cast<E>(n)); ++n)
        known += (n > 1 ? ", " : "") + CString(toText(static_cast<E>(n))).ToUtf8();
    throw UsageError("unknown " + std::string(what) + " \"" + text + "\" (known: " + known + ")");
}

}  // namespace

ToolProjectInfo::ToolProjectInfo(EProjectType projectType, ESpecType specType, CString name)
    : projectType_(projectType), specType_(specType), name_(std::move(name)) {}

EProjectType ParseProjectType(const std::string& text) {
    return ParseEnumeration(text, "project type", TextToEProjectType, EProjectTypeToText);
}

ESpecType ParseSpecType(const std::string& text) {
    return ParseEnumeration(text, "specialty", TextToESpecType, ESpecTypeToText);
}

EResourceType ParseResourceType(const std::string& text) {
    return ParseEnumeration(text, "resource type", TextToEResourceType, EResourceTypeToText);
}

EAttType ParseAttType(const std::string& text) {
    return ParseEnumeration(text, "calculation module", TextToEAttType, EAttTypeToText);
}

}  // namespace kasys::tool
