#pragma once

#include <optional>
#include <string>

namespace kasys::tool {

// Directs every host logger to the --log target for its lifetime: a file
// (appended to) or, for "-", standard error. Without a target messages are
// dropped. MeridolException naming the file when it cannot be opened.
class LogInstallation {
public:
    explicit LogInstallation(const std::optional<std::string>& target);
    ~LogInstallation();
    LogInstallation(const LogInstallation&) = delete;
    LogInstallation& operator=(const LogInstallation&) = delete;
};

}  // namespace kasys::tool
