/*
 * Passes warnings and errors to the plug-in's named host logger, both through one helper that
 * differs only in the level.
 */
#include "loading/PluginLog.h"

#include <meridol/LoggerFactory.h>

namespace kasys::loading {
namespace {

// The logger is looked up on each call; the arguments go in as pointers into the caller's strings,
// which stay alive throughout the call.
void Log(int level, const char16_t* format, const CString& first, const CString& second) {
    meridol::framework::LoggerFactory::getLogger(PluginLog::kLoggerName)
        .log(level, format, first.GetString(), second.GetString());
}

}  // namespace

void PluginLog::Warning(const char16_t* format, const CString& first, const CString& second) {
    Log(kWarningLevel, format, first, second);
}

void PluginLog::Error(const char16_t* format, const CString& first, const CString& second) {
    Log(kErrorLevel, format, first, second);
}

}  // namespace kasys::loading
