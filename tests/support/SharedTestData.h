#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kasys::test {

// Test data that stays outside the repository, as its licence asks: the folder
// testdata/ of ../shared beside the source tree, or of the folder that the
// environment variable KASYS_SHARED_DIR names.

// The full path of `relative` below the test data folder, or nothing when it
// does not exist there.
std::optional<std::filesystem::path> SharedTestData(std::string_view relative);

// The message of a test that skips because `relative` is absent.
std::string MissingSharedTestData(std::string_view relative);

}  // namespace kasys::test
