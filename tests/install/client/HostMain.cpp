// A small host, as the application is one: it publishes the base configuration
// service over the installed sample configuration, loads the installed
// KaSystemConfig plug-in and then the unit list client, and unloads both when
// it ends. It prints each message that the client logged on its logger, one
// line per message. Exit status 0 when both bundles loaded and started; 1
// otherwise, with the reason and every host message on standard error.

#include <meridol/Framework.h>
#include <meridol/LoggerFactory.h>
#include <meridol/MemoryLogSink.h>
#include <meridol/MeridolException.h>
#include <meridol/Properties.h>
#include <meridol/share_ptr.h>
#include <sysconfig/BaseSysConfigService.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "UnitListActivator.h"

namespace {

using meridol::framework::LogRecord;

void PublishBaseService(meridol::framework::Framework& framework) {
    const loom::share_ptr<meridol::framework::IService> service(
        new CBaseSysConfigService(CString::FromUtf8(CONFIG_DIR)));
    meridol::framework::Properties none;
    framework.GetContext().registerService(CBaseSysConfigService::kServiceName, service, none);
}

// The framework's end unloads the client first, then the plug-in.
void LoadPluginAndClient() {
    meridol::framework::Framework framework;
    PublishBaseService(framework);
    framework.LoadBundle(CString::FromUtf8(PLUGIN_FILE));
    framework.LoadBundle(CString::FromUtf8(CLIENT_FILE));
}

void PrintClientMessages(const std::vector<LogRecord>& records) {
    for (const LogRecord& record : records) {
        if (record.logger == CString(UnitListActivator::kLoggerName))
            std::printf("%s\n", record.message.ToUtf8().c_str());
    }
}

void PrintEveryMessage(const std::vector<LogRecord>& records) {
    for (const LogRecord& record : records)
        std::fprintf(stderr, "%s\t%d\t%s\n", record.logger.ToUtf8().c_str(), record.level,
                     record.message.ToUtf8().c_str());
}

}  // namespace

int main() {
    const auto sink = std::make_shared<meridol::framework::MemoryLogSink>();
    meridol::framework::LoggerFactory::setSink(sink);
    int status = 0;
    try {
        LoadPluginAndClient();
        PrintClientMessages(sink->records());
    } catch (const meridol::framework::MeridolException& failure) {
        PrintEveryMessage(sink->records());
        std::fprintf(stderr, "client_host: %s\n", failure.what());
        status = 1;
    }
    meridol::framework::LoggerFactory::setSink(nullptr);
    return status;
}
