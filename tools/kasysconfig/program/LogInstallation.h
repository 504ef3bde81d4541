#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tools/kasysconfig/program/PluginErrorLog.h"

namespace kasys::tool {

// Directs every host logger to the --log target for its lifetime: a file
// (appended to) or, for "-", standard error. Without a target messages are
// dropped. MeridolException naming the file when it cannot be opened. The
// errors the plug-in logs are kept either way.
class LogInstallation {
public:
    explicit LogInstallation(const std::optional<std::string>& target);
    ~LogInstallation();
    LogInstallation(const LogInstallation&) = delete;
    LogInstallation& operator=(const LogInstallation&) = delete;

    const PluginErrorLog& PluginErrors() const { return *errors_; }
    // What says that messages were lost, naming the target and the reason
    // ("cannot write the log to standard error: No space left on device");
    // nothing while every message reached the target.
    std::optional<std::string> LostMessages() const;

private:
    std::optional<std::string> target_;
    std::shared_ptr<PluginErrorLog> errors_;
};

}  // namespace kasys::tool
