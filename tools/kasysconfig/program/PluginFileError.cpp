/*
 * Recovers the file path from a plug-in error by cutting off the fixed message text in front of
 * it.
 */
#include "tools/kasysconfig/program/PluginFileError.h"

#include <atl/CString.h>

#include "loading/LoaderMessages.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {

std::optional<std::string> FileOfPluginError(const std::string& message) {
    const std::string missingColumns = CString(loading::kListColumnFileMissing).ToUtf8();
    // A message that consists of the fixed text alone has no path after it. Both sides are UTF-8,
    // so the prefix's byte length is also where the path starts.
    if (!message.starts_with(missingColumns) || message.size() == missingColumns.size())
        return std::nullopt;
    return ShownPath(CString::FromUtf8(message.substr(missingColumns.size())));
}

}  // namespace kasys::tool
