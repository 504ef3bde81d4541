/*
 * Runs several threads that set and get remembered paths on one CRemeberPathConfig at the same
 * time. Writers store separate names while readers poll until the last writer has finished.
 * Afterwards each entry is looked up in the live object and in a second object loaded from the
 * file, so a loss in memory and a loss on disk both show.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "config/CRemeberPathConfig.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/HostFixture.h"

namespace kasys::test {
namespace {

constexpr int kWriters = 4;
constexpr int kNamesPerWriter = 20;
constexpr int kReaders = 2;

CString NameOf(int writer, int index) {
    return CString::FromUtf8("路径" + std::to_string(writer) + "-" + std::to_string(index));
}

// Index stays below 1000, so no two entries share a value: writer 2 at index 5 gives 2005. A value
// stored under the wrong name would be noticed.
CString ValueOf(int writer, int index) {
    return CString::FromUtf8("D:\\工程\\" + std::to_string(writer * 1000 + index));
}

// Overlapping sets and gets from several threads: every set is kept in the
// table and in the file, and a reader sees either nothing or the whole text.
TEST(RememberedPathConcurrency, OverlappingCallsLoseNoEntry) {
    TempDir folder;
    // Written only to create the folder. A set does not create it, and without it nothing would
    // reach the file.
    folder.Write("基本配置/说明.txt", "");
    // Must stay alive through the sets, because saving needs the host as well as loading does.
    HostFixture host(folder.path());
    CRemeberPathConfig config(HostedContext());
    config.Load();

    std::atomic<bool> writing{true};
    std::atomic<int> tornReads{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < kReaders; ++reader) {
        readers.emplace_back([&] {
            while (writing.load()) {
                for (int writer = 0; writer < kWriters; ++writer) {
                    // This name is set exactly once, so the empty text and the one full value are
                    // the only answers allowed.
                    const CString seen = config.GetRememberedPath(NameOf(writer, 0));
                    if (!seen.IsEmpty() && seen != ValueOf(writer, 0))
                        ++tornReads;
                }
            }
        });
    }
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        // The writer number is copied because the loop changes it while earlier threads are
        // already running.
        writers.emplace_back([&config, writer] {
            for (int index = 0; index < kNamesPerWriter; ++index)
                config.SetRememberedPath(NameOf(writer, index), ValueOf(writer, index));
        });
    }
    for (std::thread& thread : writers)
        thread.join();
    // Cleared only after the writers are joined, so the readers keep polling through the last set.
    // They could not be joined before this.
    writing = false;
    for (std::thread& thread : readers)
        thread.join();

    EXPECT_EQ(tornReads.load(), 0);
    // Loaded after the threads have ended, so it knows nothing but what the file holds.
    CRemeberPathConfig reloaded(HostedContext());
    reloaded.Load();
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int index = 0; index < kNamesPerWriter; ++index) {
            EXPECT_EQ(config.GetRememberedPath(NameOf(writer, index)), ValueOf(writer, index));
            EXPECT_EQ(reloaded.GetRememberedPath(NameOf(writer, index)), ValueOf(writer, index));
        }
    }
}

}  // namespace
}  // namespace kasys::test
