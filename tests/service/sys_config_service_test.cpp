/*
 * Tests the configuration service through its accessors. A parameterised test runs over a host
 * whose root is the example configuration and checks that an accessor keeps returning one object.
 * The other tests start from an empty root, where a missing file makes the accessor throw until
 * the file appears, and from a service built without any activator.
 */
#include "service/CSysConfigService.h"
#include "shell/CConfigObjectFactory.h"
#include "shell/CQkSystemConfigBundleActivator.h"

#include <gtest/gtest.h>
#include <loom/Exception.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>

#include "tests/support/HostFixture.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

// KASYS_SOURCE_DIR must be defined by the build; the example files are found relative to it.
const std::filesystem::path kExamples = std::filesystem::path(KASYS_SOURCE_DIR) / "examples/config";
const std::string kListColumnFile = "界面配置/标准配置/列配置/工程量.xml";

// Pairs an accessor with its name. The accessors return pointers to different types, so the call
// converts them to const void*, which lets one test body compare addresses.
struct Accessor {
    const char* name;
    std::function<const void*(IKaSysConfigService&)> call;
};

// Writes the name once and uses it twice: KASYS_ACCESSOR(GetUnitConfig) yields the text
// "GetUnitConfig" and a lambda that returns s.GetUnitConfig().
#define KASYS_ACCESSOR(name)                                                   \
    Accessor {                                                                 \
#name, [](IKaSysConfigService & s) -> const void* { return s.name(); } \
    }

class SysConfigServiceAccessorTest : public ::testing::TestWithParam<Accessor> {};

TEST_P(SysConfigServiceAccessorTest, HandsOutOneObjectForEveryCall) {
    HostFixture host(kExamples);
    IKaSysConfigService& service = host.Service();

    const void* first = GetParam().call(service);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParam().call(service), first);
}

// The last argument names each case after its accessor, so a failure shows GetUnitConfig instead
// of an index. Such names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    SlotOrder, SysConfigServiceAccessorTest,
    ::testing::Values(KASYS_ACCESSOR(GetRCJStructConfig), KASYS_ACCESSOR(GetColToFieldConfig),
                      KASYS_ACCESSOR(GetUnitConfig), KASYS_ACCESSOR(GetRemeberPathConfig),
                      KASYS_ACCESSOR(GetDefaultResLibConfig), KASYS_ACCESSOR(GetStandardUnitCfg),
                      KASYS_ACCESSOR(GetListColumnConfig), KASYS_ACCESSOR(GetFindOrderConfig),
                      KASYS_ACCESSOR(GetStdRatHeadConfig), KASYS_ACCESSOR(GetSortConfig),
                      KASYS_ACCESSOR(GetRelateConfig), KASYS_ACCESSOR(GetAgainCollectCfg)),
    [](const ::testing::TestParamInfo<Accessor>& info) { return std::string(info.param.name); });
#undef KASYS_ACCESSOR

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SysConfigServiceTest, MissingListColumnFileThrowsLeavesTheLockFreeAndIsRetried) {
    TempDir root;
    HostFixture host(root.path());
    IKaSysConfigService& service = host.Service();

    EXPECT_THROW(service.GetListColumnConfig(), loom::Exception);
    // The async policy forces a second thread, which would block here if the failed call had left
    // the lock held by this one.
    std::future<ISortConfig*> other =
        std::async(std::launch::async, [&service] { return service.GetSortConfig(); });
    EXPECT_NE(other.get(), nullptr);

    // Puts the example file at the same relative path under the temporary root, so the next call
    // can succeed where the first one threw.
    root.Write(kListColumnFile, ReadFile(kExamples / kListColumnFile));
    IListColumnConfig* loaded = service.GetListColumnConfig();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(service.GetListColumnConfig(), loaded);
}

// Loaders that find no activator load nothing; their objects are handed out
// all the same.
TEST(SysConfigServiceTest, WithoutActivatorObjectsAreEmptyButHandedOut) {
    // The raw pointer is kept because the accessors are not reachable through IService; it is
    // valid only as long as the share_ptr below holds the service.
    auto* service = new CSysConfigService(std::make_unique<CConfigObjectFactory>(
        loading::LoadContext{CQkSystemConfigBundleActivator::LocatedConfigPaths()}));
    const loom::share_ptr<meridol::framework::IService> held(service);
    EXPECT_NE(service->GetSortConfig(), nullptr);
    EXPECT_NE(service->GetUnitConfig(), nullptr);
}

}  // namespace
}  // namespace kasys::test
