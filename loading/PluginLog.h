#pragma once

// The plug-in's own host logger, "KaSystemConfig", for what goes wrong while
// it reads and writes its files. The log trail of the entry and registry code
// ("ObjectCreation", "Test") stays as it is.

#include <atl/CString.h>

namespace kasys::loading {

class PluginLog {
public:
    // Above the registry's look-up (1) and trace (3) levels.
    static constexpr int kWarningLevel = 4;
    static constexpr int kErrorLevel = 5;
    static constexpr const char16_t* kLoggerName = u"KaSystemConfig";

    // "%1" and "%2" in `format` take the arguments.
    static void Warning(const char16_t* format, const CString& first, const CString& second);
    static void Error(const char16_t* format, const CString& first, const CString& second);
};

}  // namespace kasys::loading
