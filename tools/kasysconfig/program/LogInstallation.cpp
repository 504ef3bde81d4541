/*
 * Installs a PluginErrorLog as the sink of the host loggers while a LogInstallation lives, puts a
 * file or standard error sink behind it when a target is given, and reports a write error of that
 * sink.
 */
#include "tools/kasysconfig/program/LogInstallation.h"

#include <atl/CString.h>
#include <meridol/LogSinks.h>
#include <meridol/LoggerFactory.h>

#include <memory>

namespace kasys::tool {
namespace {

std::shared_ptr<meridol::framework::LogSink> SinkFor(const std::string& target) {
    if (target == "-")
        return std::make_shared<meridol::framework::StderrLogSink>();
    return std::make_shared<meridol::framework::FileLogSink>(CString::FromUtf8(target));
}

}  // namespace

LogInstallation::LogInstallation(const std::optional<std::string>& target)
    : target_(target),
      errors_(std::make_shared<PluginErrorLog>(target ? SinkFor(*target) : nullptr)) {
    meridol::framework::LoggerFactory::setSink(errors_);
}

std::optional<std::string> LogInstallation::LostMessages() const {
    const CString error = errors_->writeError();
    if (error.IsEmpty())
        return std::nullopt;
    // Without a target there is no sink behind errors_ and its error is empty, so target_ has a
    // value here.
    const std::string where = *target_ == "-" ? "standard error" : *target_;
    return "cannot write the log to " + where + ": " + error.ToUtf8();
}

LogInstallation::~LogInstallation() {
    meridol::framework::LoggerFactory::setSink(nullptr);
}

}  // namespace kasys::tool
