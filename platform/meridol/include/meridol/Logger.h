#pragma once

#include <atl/CString.h>

#include "meridol/Export.h"

namespace meridol::framework {

// A named logger of the host. Slots 6 to 8 are the ones bundles call; "%1" and
// "%2" in a format are replaced by the arguments.
class MERIDOL_API Logger {
public:
    virtual ~Logger() = default;                                        // 0
    virtual CString getName() const = 0;                                // 1
    virtual void setLevel(int level) = 0;                               // 2
    virtual int getLevel() const = 0;                                   // 3
    virtual bool isEnabled(int level) const = 0;                        // 4
    virtual void flush() = 0;                                           // 5
    virtual void log(int level, const char16_t* message) = 0;           // 6
    virtual void log(int level, const char16_t* format, const char16_t* arg1,
                     const char16_t* arg2) = 0;                         // 7
    virtual void log(int level, const char16_t* format, const char16_t* arg1) = 0;  // 8
};

}  // namespace meridol::framework
