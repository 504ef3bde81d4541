// Processes that remember paths in one configuration at the same time, as
// two instances of the application do, lose none of each other's entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

constexpr int kProcesses = 20;

TEST(RememberedPathProcesses, ConcurrentPathSetsLoseNoEntry) {
    TempDir folder;
    std::filesystem::copy(KASYS_SOURCE_DIR "/examples/config", folder.path() / "config",
                          std::filesystem::copy_options::recursive);
    const std::string root = (folder.path() / "config").string();
    std::vector<ToolResult> results(kProcesses);
    std::vector<std::thread> setters;
    for (int i = 0; i < kProcesses; ++i) {
        setters.emplace_back([&, i] {
            results[i] = RunTool({"--config", root, "path-set", "并发" + std::to_string(i),
                                  "V" + std::to_string(i)});
        });
    }
    for (std::thread& setter : setters)
        setter.join();
    for (int i = 0; i < kProcesses; ++i) {
        EXPECT_EQ(results[i].exitCode, 0) << results[i].err;
        const ToolResult got = RunTool({"--config", root, "path-get", "并发" + std::to_string(i)});
        EXPECT_EQ(got.out, "value: V" + std::to_string(i) + "\n") << i;
    }
    // The sample's own entries are kept too.
    EXPECT_EQ(RunTool({"--config", root, "path-get", "打开工程"}).out,
              "value: D:\\造价文件\\2025\\某住宅楼工程\n");
}

}  // namespace
}  // namespace kasys::test
