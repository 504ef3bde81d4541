/*
 * Follows the look-up of a configuration path from the activator to the base service and on to its
 * path table. One test has the full chain; the others each remove one link and expect nullopt.
 */
#include "config/ConfigLocation.h"

#include <gtest/gtest.h>

#include "shell/CQkSystemConfigBundleActivator.h"
#include "tests/shell/FakeHostTest.h"

namespace kasys::test {
namespace {

class ConfigLocationTest : public FakeHostTest {};

TEST_F(ConfigLocationTest, PathComesFromTheBaseServicesPathTable) {
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    CQkSystemConfigBundleActivator activator;

    // The fake table joins root, key and a slash, so the expected text also fixes the value of the
    // key.
    EXPECT_EQ(config::LookUpConfigPath(config::kBasicConfigKey),
              std::optional<CString>(u"/etc/kasys/基本配置/"));
    EXPECT_EQ(config::LookUpConfigPath(config::kSortConfigKey),
              std::optional<CString>(u"/etc/kasys/排序配置/"));
}

TEST_F(ConfigLocationTest, NothingWithoutActivator) {
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    EXPECT_EQ(config::LookUpConfigPath(config::kBasicConfigKey), std::nullopt);
    // Without an activator the look-up must stop before it reaches the context.
    EXPECT_EQ(context_.asked.Total(), 0);
}

TEST_F(ConfigLocationTest, NothingWithoutBaseService) {
    CQkSystemConfigBundleActivator activator;
    EXPECT_EQ(config::LookUpConfigPath(config::kBasicConfigKey), std::nullopt);
}

TEST_F(ConfigLocationTest, NothingWithoutPathTable) {
    // The false goes to the FakeSysConfigService constructor, so the service is found but returns
    // a null table.
    PublishInContext<FakeSysConfigService>(kSysConfigName, false);
    CQkSystemConfigBundleActivator activator;
    EXPECT_EQ(config::LookUpConfigPath(config::kBasicConfigKey), std::nullopt);
}

TEST_F(ConfigLocationTest, NothingOnceTheActivatorIsGone) {
    PublishInContext<FakeSysConfigService>(kSysConfigName);
    { CQkSystemConfigBundleActivator activator; }
    // The service is still published, so only the missing activator explains the empty result.
    EXPECT_EQ(config::LookUpConfigPath(config::kBasicConfigKey), std::nullopt);
}

}  // namespace
}  // namespace kasys::test
