/*
 * Builds a running host around one configuration folder: the base service over that folder is
 * registered first, then the activator starts with the same context, and last the configuration
 * service is fetched by name. The destructor goes the other way round and drops the service before
 * it stops the activator.
 */
#include "tests/support/HostFixture.h"

#include <meridol/Properties.h>

#include <stdexcept>

namespace kasys::test {
namespace {

constexpr const char16_t* kConfigServiceName = u"service_kasysconfigservice";

}  // namespace

HostFixture::HostFixture(const std::filesystem::path& configRoot) {
    const loom::share_ptr<CBaseSysConfigService> base(
        new CBaseSysConfigService(CString::FromUtf8(configRoot.string())));
    baseService_ = base.get();
    meridol::framework::IBundleContext& context = framework_.GetContext();
    meridol::framework::Properties none;
    context.registerService(CBaseSysConfigService::kServiceName, base, none);
    activator_ = std::make_unique<CQkSystemConfigBundleActivator>();
    activator_->start(&context);
    service_ = context.getService(kConfigServiceName).dynamicCast<IKaSysConfigService>();
}

HostFixture::~HostFixture() {
    service_.release();
    activator_->stop(&framework_.GetContext());
    activator_.reset();
}

IKaSysConfigService& HostFixture::Service() {
    // A failed lookup shows here, at first use, because the constructor does not check its result.
    if (!service_)
        throw std::logic_error("the activator published no configuration service");
    return *service_;
}

void HostFixture::SetPath(const char16_t* key, const std::string& pathUtf8) {
    baseService_->GetPathConfig()->SetPath(key, CString::FromUtf8(pathUtf8));
}

}  // namespace kasys::test
