/*
 * Overrides one path again and again while four threads read it, and checks that a read gives one
 * of the two complete values and not a mixture.
 */
#include <gtest/gtest.h>
#include <sysconfig/BaseSysConfigService.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(BaseSysConfigConcurrencyTest, ReadersSeeOldOrNewPathWhileItIsOverridden) {
    CBaseSysConfigService service(u"/cfg");
    ISysPathConfig* paths = service.GetPathConfig();
    const CString before = u"/cfg/基本配置/";
    const CString after = u"/srv/基本配置/";
    std::atomic<bool> writing{true};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (writing.load()) {
                const CString seen = paths->GetPath(u"基本配置");
                EXPECT_TRUE(seen == before || seen == after) << seen.ToUtf8();
            }
        });
    }
    for (int i = 0; i < 5000; ++i)
        paths->SetPath(u"基本配置", i % 2 == 0 ? after : before);
    // Must come before the joins: the readers loop until this is false and would otherwise keep
    // the test from ending.
    writing.store(false);
    for (std::thread& reader : readers)
        reader.join();
}

}  // namespace
