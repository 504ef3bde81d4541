#pragma once

// The host log as the program installs it: every message goes on to the
// --log target (if any), and the errors that the plug-in logs through its own
// logger are kept, so that a command can fail with the message of an error
// that the plug-in's interface has no way to return (a remembered path that
// cannot be written, say).

#include <meridol/LoggerFactory.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kasys::tool {

class PluginErrorLog : public meridol::framework::LogSink {
public:
    // `next` receives every message; null drops them.
    explicit PluginErrorLog(std::shared_ptr<meridol::framework::LogSink> next)
        : next_(std::move(next)) {}

    void write(const CString& logger, int level, const CString& message) override;
    // That of `next`.
    CString writeError() const override;

    // How many errors the plug-in has logged so far.
    std::size_t Count() const;
    // The messages (UTF-8) of the errors logged after the first `count`.
    std::vector<std::string> Since(std::size_t count) const;

private:
    std::shared_ptr<meridol::framework::LogSink> next_;
    mutable std::mutex mutex_;
    std::vector<std::string> errors_;
};

}  // namespace kasys::tool
