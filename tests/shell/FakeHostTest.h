/*
 * Gives tests a ready host: the plug-in is installed before each test and removed after it, while
 * services are published in the fake context on demand.
 */
#pragma once

#include <gtest/gtest.h>
#include <meridol/Workbench.h>
#include <meridol/share_ptr.h>

#include "tests/shell/FakeHost.h"

namespace kasys::test {

// Installs a fake workbench plug-in over a fake bundle context for the life of
// a test, and publishes fake services in it.
class FakeHostTest : public ::testing::Test {
protected:
    static constexpr const char16_t* kSysConfigName = u"service_sysconfigservice";
    static constexpr const char16_t* kManagerName = u"SystemServiceManager";

    void SetUp() override { InstallWorkbench(&context_); }
    // Takes the plug-in out before context_ is destroyed with the fixture, since the plug-in holds
    // a plain pointer to it.
    void TearDown() override { rcp::application::WorkbenchPlugin::setDefault({}); }

    void InstallWorkbench(meridol::framework::IBundleContext* context) {
        // The share_ptr passed on below owns the plug-in; this member only observes it and must
        // not be used once the plug-in has been replaced or removed.
        workbench_ = new FakeWorkbench(context);
        rcp::application::WorkbenchPlugin::setDefault(
            loom::share_ptr<rcp::core::AbstractUIPlugin>(workbench_));
    }
    static void RemoveWorkbench() { rcp::application::WorkbenchPlugin::setDefault({}); }

    // Returns a non-owning pointer, for comparing identities or reading counters, while the
    // context holds the reference.
    template <class Service, class... Args>
    Service* PublishInContext(const CString& name, Args&&... args) {
        auto* service = new Service(std::forward<Args>(args)...);
        context_.Publish(name, loom::share_ptr<meridol::framework::IService>(service));
        return service;
    }
    FakeServiceManager* PublishManager() {
        return PublishInContext<FakeServiceManager>(kManagerName);
    }

    FakeBundleContext context_;
    FakeWorkbench* workbench_ = nullptr;
};

}  // namespace kasys::test
