/*
 * Stands between the loaders and the wrapped sink: on each opened file the terminal line is
 * updated first, then every event goes on unchanged.
 */
#include "tools/kasysconfig/check/CheckProgress.h"

#include <filesystem>
#include <string>

#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {

void CheckProgress::OpenFile(const CString& path) {
    const std::string name = std::filesystem::path(ShownPath(path)).filename().string();
    progress_.Show("kasysconfig: checking file " + std::to_string(++opened_) + ": " + name);
    report_.OpenFile(path);
}

void CheckProgress::Report(loading::Severity severity, const loading::Subject& at,
                           const loading::Subject& earlier,
                           loading::FunctionRef<loading::Message()> message) {
    // The message is handed on uncalled, so the receiving report decides whether its text is
    // built.
    report_.Report(severity, at, earlier, message);
}

}  // namespace kasys::tool
