/*
 * Runs whole configuration loads with a LoadFailureLog as their sink and checks which lines reach
 * the plug-in's log. LoadLogged does the load and returns the captured lines, and the tests vary
 * only the files in the folder. A file that is present but cannot be read gives one warning line;
 * missing files and odd content give none.
 */
#include "loading/LoadFailureLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CSortConfig.h"
#include "config/CUnitConfig.h"
#include "loading/PluginLog.h"
#include "tests/config/HostedLoad.h"
#include "tests/shell/LogCapture.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class Config>
std::vector<LogLine> LoadLogged(const TempDir& folder) {
    // Declared outside the block because the context holds a plain pointer to it: the log must
    // outlive the config and the host.
    loading::LoadFailureLog log;
    LogCapture capture;
    {
        HostFixture host(folder.path());
        loading::LoadContext context = HostedContext();
        context.sink = &log;
        Config config(std::move(context));
        config.Load();
    }
    std::vector<LogLine> lines = capture.Lines();
    // Lines of other loggers are dropped, so the exact lists the tests expect cover KaSystemConfig
    // alone.
    std::erase_if(lines, [](const LogLine& line) { return line.logger != "KaSystemConfig"; });
    return lines;
}

// The table stays empty, as for any file it cannot read, and the log says why.
TEST(LoadFailureLog, AFileThatCannotBeReadIsLoggedWithItsPlaceAndReason) {
    TempDir folder;
    folder.Write("基本配置/单位下拉菜单配置.xml", "<单位>\n  <组 Name=\"默认\">\n</单位>");
    const std::string file = (folder.path() / "基本配置/单位下拉菜单配置.xml").string();
    EXPECT_THAT(LoadLogged<CUnitConfig>(folder),
                ElementsAre(LogLine{"KaSystemConfig", loading::PluginLog::kWarningLevel,
                                    "[KaSystemConfig#Load] " + file +
                                        ": line 3, column 3: not well-formed: Start-end tags "
                                        "mismatch"}));
}

TEST(LoadFailureLog, AWrongEncodingIsLoggedForTheWholeFile) {
    TempDir folder;
    folder.Write("基本配置/排序配置.xml", "<?xml version=\"1.0\" encoding=\"latin9\"?><排序/>");
    const std::string file = (folder.path() / "基本配置/排序配置.xml").string();
    EXPECT_THAT(LoadLogged<CSortConfig>(folder),
                ElementsAre(LogLine{
                    "KaSystemConfig", loading::PluginLog::kWarningLevel,
                    "[KaSystemConfig#Load] " + file + ": encoding \"latin9\" is not supported"}));
}

// Missing optional files are how a configuration leaves a table out, and what
// a file holds is the check's business: neither is logged.
TEST(LoadFailureLog, MissingFilesAndContentAreNotLogged) {
    TempDir folder;
    folder.Write("基本配置/单位下拉菜单配置.xml",
                 "<单位><组><单位 Name=\"m\"/></组><组 Name=\"默认\"/><组 Name=\"默认\"/></单位>");
    // The unit file is well-formed but has a group without a name and two groups of the same name.
    // The sort file does not exist, so the next load covers the missing file.
    EXPECT_THAT(LoadLogged<CUnitConfig>(folder), IsEmpty());
    EXPECT_THAT(LoadLogged<CSortConfig>(folder), IsEmpty());
}

}  // namespace
}  // namespace kasys::test
