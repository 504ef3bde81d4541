#include "loading/LoadFailureLog.h"

#include <loom/commkit/FileToolkit.h>

#include <string>
#include <variant>

#include "loading/PluginLog.h"

namespace kasys::loading {
namespace {

// Per thread, so that loads on different threads do not mix; a pointer, as a
// thread-local object with a destructor would keep the plug-in loaded after
// dlclose.
thread_local const CString* openFile = nullptr;

// "line L, column C: " for a position the parser gave, nothing otherwise.
std::string PlaceText(const Subject& at) {
    if (const auto* position = std::get_if<TextPosition>(&at))
        return "line " + std::to_string(position->line) + ", column " +
               std::to_string(position->column) + ": ";
    return {};
}

}  // namespace

void LoadFailureLog::OpenFile(const CString& path) {
    openFile = &path;
}

void LoadFailureLog::Report(Severity severity, const Subject& at, const Subject&,
                            FunctionRef<Message()> message) {
    if (severity != Severity::kError || !openFile)
        return;
    const std::string shown = loom::commkit::CFileToolkit::ToSystemPath(*openFile);
    PluginLog::Warning(u"[KaSystemConfig#Load] %1: %2", CString::FromUtf8(shown),
                       CString::FromUtf8(PlaceText(at) + message().text));
}

}  // namespace kasys::loading
