/*
 * Checks when the activator's static LocatedConfigPaths() can give folders: only while an
 * activator object exists and a base service with a path table is published in the context. Each
 * failing test takes away one of these conditions and expects nullopt.
 */
#include "loading/ConfigPaths.h"

#include <gtest/gtest.h>

#include "shell/CQkSystemConfigBundleActivator.h"
#include "tests/shell/FakeHostTest.h"

namespace kasys::test {
namespace {

class LocatedConfigPathsTest : public FakeHostTest {};

TEST_F(LocatedConfigPathsTest, PathComesFromTheBaseServicesPathTable) {
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    CQkSystemConfigBundleActivator activator;

    EXPECT_EQ(CQkSystemConfigBundleActivator::LocatedConfigPaths().Path(loading::kBasicConfigKey),
              std::optional<CString>(u"/etc/kasys/基本配置/"));
    EXPECT_EQ(CQkSystemConfigBundleActivator::LocatedConfigPaths().Path(loading::kSortConfigKey),
              std::optional<CString>(u"/etc/kasys/排序配置/"));
}

TEST_F(LocatedConfigPathsTest, NothingWithoutActivator) {
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    EXPECT_EQ(CQkSystemConfigBundleActivator::LocatedConfigPaths().Path(loading::kBasicConfigKey),
              std::nullopt);
    // Without an activator the query ends before it reaches the context, so even the published
    // service is never asked for.
    EXPECT_EQ(context_.asked.Total(), 0);
}

TEST_F(LocatedConfigPathsTest, NothingWithoutBaseService) {
    CQkSystemConfigBundleActivator activator;
    EXPECT_EQ(CQkSystemConfigBundleActivator::LocatedConfigPaths().Path(loading::kBasicConfigKey),
              std::nullopt);
}

TEST_F(LocatedConfigPathsTest, NothingWithoutPathTable) {
    // With false the service can be found but has no table to give, so the result is the same as
    // for an absent service.
    PublishInContext<FakeSysConfigService>(kSysConfigName, false);
    CQkSystemConfigBundleActivator activator;
    EXPECT_EQ(CQkSystemConfigBundleActivator::LocatedConfigPaths().Path(loading::kBasicConfigKey),
              std::nullopt);
}

TEST_F(LocatedConfigPathsTest, NothingOnceTheActivatorIsGone) {
    // The service stays published, so the nullopt below can come only from the end of the
    // activator's life.
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    { CQkSystemConfigBundleActivator activator; }
    EXPECT_EQ(CQkSystemConfigBundleActivator::LocatedConfigPaths().Path(loading::kBasicConfigKey),
              std::nullopt);
}

}  // namespace
}  // namespace kasys::test
