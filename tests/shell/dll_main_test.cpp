/*
 * Calls the entry routine directly with one reason at a time and compares the complete captured
 * log, so an extra, missing or reordered line fails the test.
 */
#include "shell/plugin/DllMain.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/shell/LogCapture.h"

namespace kasys::test {
namespace {

struct Notification {
    unsigned long reason;
    const char* message;  // null: only the closing message
};

class DllMainTest : public ::testing::TestWithParam<Notification> {};

TEST_P(DllMainTest, LogsTheReasonThenLeavesAndSucceeds) {
    LogCapture log;
    // Success is 1, and it is expected for the unknown reason as well.
    EXPECT_EQ(DllMain(nullptr, GetParam().reason, nullptr), 1);

    ExpectedLog expected;
    if (GetParam().message)
        expected.Test(GetParam().message);
    expected.Test("[KaSystemConfig_dll#DllMain] Left.");
    EXPECT_EQ(log.Lines(), expected.Lines());
}

// Windows defines the reasons 0 to 3, so 4 stands for an unknown one: it gets no message of its
// own, just the closing line.
INSTANTIATE_TEST_SUITE_P(
    Reasons, DllMainTest,
    ::testing::Values(
        Notification{kDllProcessDetach, "[KaSystemConfig_dll#DllMain] Called, dll process detach."},
        Notification{kDllProcessAttach, "[KaSystemConfig_dll#DllMain] Called, dll process attach."},
        Notification{kDllThreadAttach, "[KaSystemConfig_dll#DllMain] Called, dll thread attach."},
        Notification{kDllThreadDetach, "[KaSystemConfig_dll#DllMain] Called, dll thread detach."},
        Notification{4, nullptr}));

}  // namespace
}  // namespace kasys::test
