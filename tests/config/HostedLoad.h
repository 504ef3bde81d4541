#pragma once

// Loads a configuration object the way the service does, with a host whose
// configuration root is a test folder.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "loading/LoadContext.h"
#include "shell/CQkSystemConfigBundleActivator.h"
#include "tests/support/HostFixture.h"
#include "tests/support/TempDir.h"

namespace kasys::test {

// Path-table overrides: key, path (UTF-8).
using PathOverrides = std::vector<std::pair<const char16_t*, std::string>>;

// The override of `key` by a path relative to `root`: none when `relative` is
// null, an empty path when it is "".
inline PathOverrides OverrideOf(const char16_t* key, const std::filesystem::path& root,
                                const char* relative) {
    if (!relative)
        return {};
    return {{key, *relative ? (root / relative).string() : std::string()}};
}

// The context that the service hands its objects: paths through the
// process-wide activator, nothing when there is none.
inline loading::LoadContext HostedContext() {
    return loading::LoadContext{CQkSystemConfigBundleActivator::LocatedConfigPaths()};
}

// Starts a host over `root`, applies `overrides`, creates a Config and calls
// its Load, then stops the host. The loaded object outlives the host.
template <class Config>
std::unique_ptr<Config> LoadHosted(const std::filesystem::path& root,
                                   const PathOverrides& overrides = {}) {
    HostFixture host(root);
    for (const auto& [key, path] : overrides)
        host.SetPath(key, path);
    auto config = std::make_unique<Config>(HostedContext());
    config->Load();
    return config;
}

// LoadHosted as `kasysconfig check` loads: reporting to `sink`, creating nothing.
template <class Config>
std::unique_ptr<Config> LoadReported(const std::filesystem::path& root,
                                     loading::DiagnosticSink& sink) {
    HostFixture host(root);
    loading::LoadContext context = HostedContext();
    context.sink = &sink;
    context.access = loading::FileAccess::kReadOnly;
    auto config = std::make_unique<Config>(std::move(context));
    config->Load();
    return config;
}

// A test suite whose tests share one Config, loaded once for the suite from
// `content` written at `relativePath` of a test folder. `Base` is
// testing::Test or testing::TestWithParam<Case>.
template <class Config, class Base = testing::Test>
class SharedConfigSuite : public Base {
protected:
    static void LoadShared(const std::string& relativePath, const std::string& content) {
        folder_ = std::make_unique<TempDir>();
        folder_->Write(relativePath, content);
        config_ = LoadHosted<Config>(folder_->path());
    }
    static void TearDownTestSuite() {
        config_.reset();
        folder_.reset();
    }

    inline static std::unique_ptr<TempDir> folder_;
    inline static std::unique_ptr<Config> config_;
};

}  // namespace kasys::test
