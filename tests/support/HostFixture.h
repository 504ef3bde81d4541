#pragma once

// A host for tests: a running framework with the base configuration service
// over a test folder, and the plug-in's activator created in-process and
// started, so that the configuration service and every loader constructed
// directly in a test find their files under that folder.

#include <meridol/Framework.h>
#include <meridol/share_ptr.h>
#include <sysconfig/BaseSysConfigService.h>

#include <filesystem>
#include <memory>
#include <string>

#include "service/IKaSysConfigService.h"
#include "shell/CQkSystemConfigBundleActivator.h"
#include "tests/support/TempDir.h"

namespace kasys::test {

class HostFixture {
public:
    // Starts the framework, publishes a CBaseSysConfigService over
    // `configRoot` as "service_sysconfigservice", then creates and starts the
    // activator with the framework's context.
    explicit HostFixture(const std::filesystem::path& configRoot);
    // Stops and destroys the activator, then the framework with its services.
    ~HostFixture();
    HostFixture(const HostFixture&) = delete;
    HostFixture& operator=(const HostFixture&) = delete;

    // The configuration service that the activator published.
    IKaSysConfigService& Service();

    // Overrides one key of the path table (UTF-8), through the base service's
    // SetPath: folder keys keep their trailing separator.
    void SetPath(const char16_t* key, const std::string& pathUtf8);

    meridol::framework::Framework& Host() { return framework_; }
    CBaseSysConfigService& BaseService() { return *baseService_; }

private:
    meridol::framework::Framework framework_;
    CBaseSysConfigService* baseService_ = nullptr;  // held by the framework's registry
    std::unique_ptr<CQkSystemConfigBundleActivator> activator_;
    loom::share_ptr<IKaSysConfigService> service_;
};

}  // namespace kasys::test
