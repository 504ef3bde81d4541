// The kept inputs of every loader target go through the fuzzers' own entry
// function: the seeds (fuzz/corpus/<target>) and each input that the target
// once failed on (fuzz/regressions/<target>). Both loads must answer alike,
// the reports must be well-formed and nothing but a loom::Exception that the
// loader may raise may escape; under AddressSanitizer the memory faults that
// the inputs once caused are caught too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/LoaderFuzzing.h"

namespace {

namespace fs = std::filesystem;
using kasys::fuzz::LoaderTarget;

std::vector<std::string_view> TargetNames() {
    std::vector<std::string_view> names;
    for (const LoaderTarget& target : kasys::fuzz::LoaderTargets())
        names.push_back(target.name);
    return names;
}

fs::path InputFolder(const char* kind, std::string_view target) {
    return fs::path(KASYS_SOURCE_DIR) / "fuzz" / kind / target;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs every file of `folder` through the target; the number of files.
int ExpectEachRunsClean(const LoaderTarget& target, const fs::path& folder) {
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        ++inputs;
        std::optional<std::string> fault;
        EXPECT_NO_THROW(fault = kasys::fuzz::FuzzOneInput(target, ReadBytes(entry.path())))
            << entry.path();
        EXPECT_EQ(fault, std::nullopt) << entry.path();
    }
    return inputs;
}

class LoaderInputs : public testing::TestWithParam<std::string_view> {
protected:
    const LoaderTarget& Target() const { return *kasys::fuzz::FindLoaderTarget(GetParam()); }
};

TEST_P(LoaderInputs, SeedsRunClean) {
    const fs::path folder = InputFolder("corpus", GetParam());
    ASSERT_TRUE(fs::is_directory(folder)) << "every loader target has seeds: " << folder;
    EXPECT_GT(ExpectEachRunsClean(Target(), folder), 0) << folder;
}

TEST_P(LoaderInputs, RegressionsRunClean) {
    const fs::path folder = InputFolder("regressions", GetParam());
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no input of " << GetParam() << " has failed yet: " << folder;
    EXPECT_GT(ExpectEachRunsClean(Target(), folder), 0) << folder;
}

INSTANTIATE_TEST_SUITE_P(AllTargets, LoaderInputs, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

}  // namespace
