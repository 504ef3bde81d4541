/*
 * Forwards log messages to the next sink, if there is one, and keeps the plug-in's error texts in
 * a list that only grows.
 */
#include "tools/kasysconfig/program/PluginErrorLog.h"

#include "loading/PluginLog.h"

namespace kasys::tool {

void PluginErrorLog::write(const CString& logger, int level, const CString& message) {
    if (next_)
        next_->write(logger, level, message);
    if (level < loading::PluginLog::kErrorLevel || logger != loading::PluginLog::kLoggerName)
        return;
    const std::lock_guard guard(mutex_);
    errors_.push_back(message.ToUtf8());
}

CString PluginErrorLog::writeError() const {
    return next_ ? next_->writeError() : CString();
}

std::size_t PluginErrorLog::Count() const {
    const std::lock_guard guard(mutex_);
    return errors_.size();
}

// Pass a Count() taken earlier to get what was logged since: with three errors kept, 1 gives the
// last two and 3 gives none.
std::vector<std::string> PluginErrorLog::Since(std::size_t count) const {
    const std::lock_guard guard(mutex_);
    if (count >= errors_.size())
        return {};
    return {errors_.begin() + static_cast<std::ptrdiff_t>(count), errors_.end()};
}

}  // namespace kasys::tool
