/*
 * Writes a trace line to the logger "Test" for a load or unload notification, then a closing line.
 * DllMain picks the first text through NotificationMessage and sends both lines through LogToTest.
 */
#include "shell/plugin/DllMain.h"

#include <meridol/LoggerFactory.h>

namespace {

constexpr int kTraceLevel = 3;

void LogToTest(const char16_t* message) {
    meridol::framework::LoggerFactory::getLogger(u"Test").log(kTraceLevel, message);
}

const char16_t* NotificationMessage(unsigned long reason) {
    switch (reason) {
        case kDllThreadAttach:
            return u"[KaSystemConfig_dll#DllMain] Called, dll thread attach.";
        case kDllThreadDetach:
            return u"[KaSystemConfig_dll#DllMain] Called, dll thread detach.";
        case kDllProcessAttach:
            return u"[KaSystemConfig_dll#DllMain] Called, dll process attach.";
        case kDllProcessDetach:
            return u"[KaSystemConfig_dll#DllMain] Called, dll process detach.";
        default:
            // Tells DllMain to skip the naming line: a reason of 7 logs only "Left." and still
            // returns 1.
            return nullptr;
    }
}

}  // namespace

int DllMain(void* /*module*/, unsigned long reason, void* /*reserved*/) {
    if (const char16_t* message = NotificationMessage(reason))
        LogToTest(message);
    LogToTest(u"[KaSystemConfig_dll#DllMain] Left.");
    return 1;
}
