/*
 * Filters messages by level, fills in their arguments and passes them to the dispatcher under the
 * logger's name. The log overloads differ only in how many arguments they hand to write, where the
 * filtering is done.
 */
#include "NamedLogger.h"

#include <array>
#include <utility>

#include "LogDispatcher.h"
#include "MessageFormat.h"

namespace meridol::framework {

NamedLogger::NamedLogger(CString name, LogDispatcher& dispatcher)
    : name_(std::move(name)), dispatcher_(dispatcher) {}

CString NamedLogger::getName() const {
    return name_;
}

void NamedLogger::setLevel(int level) {
    // Relaxed order is enough because no other data is published through the level.
    level_.store(level, std::memory_order_relaxed);
}

int NamedLogger::getLevel() const {
    return level_.load(std::memory_order_relaxed);
}

bool NamedLogger::isEnabled(int level) const {
    return level >= getLevel();
}

void NamedLogger::flush() {}

void NamedLogger::log(int level, const char16_t* message) {
    // Without arguments, a "%1" in the message stays as written.
    write(level, message, {});
}

void NamedLogger::log(int level, const char16_t* format, const char16_t* arg1,
                      const char16_t* arg2) {
    const std::array<const char16_t*, 2> arguments{arg1, arg2};
    write(level, format, arguments);
}

void NamedLogger::log(int level, const char16_t* format, const char16_t* arg1) {
    const std::array<const char16_t*, 1> arguments{arg1};
    write(level, format, arguments);
}

void NamedLogger::write(int level, const char16_t* format,
                        std::span<const char16_t* const> arguments) {
    // The level is checked first, so a dropped message is not formatted.
    if (isEnabled(level))
        dispatcher_.Dispatch(name_, level, SubstituteArguments(format, arguments));
}

}  // namespace meridol::framework
