#pragma once

#include <atl/CString.h>
#include <meridol/Logger.h>

#include <atomic>
#include <span>

namespace meridol::framework {

class LogDispatcher;

// A logger of the framework. A message is written when its level is at least
// the logger's level (0 at first, so every message passes); it goes to the
// sink the dispatcher currently holds.
class NamedLogger : public Logger {
public:
    NamedLogger(CString name, LogDispatcher& dispatcher);

    CString getName() const override;
    void setLevel(int level) override;
    int getLevel() const override;
    bool isEnabled(int level) const override;
    // Sinks write every message through; there is nothing to flush.
    void flush() override;
    void log(int level, const char16_t* message) override;
    void log(int level, const char16_t* format, const char16_t* arg1,
             const char16_t* arg2) override;
    void log(int level, const char16_t* format, const char16_t* arg1) override;

private:
    void write(int level, const char16_t* format, std::span<const char16_t* const> arguments);

    const CString name_;
    LogDispatcher& dispatcher_;
    std::atomic<int> level_{0};
};

}  // namespace meridol::framework
