/*
 * Finds test data by joining a relative path to a testdata folder, whose parent is read from the
 * environment at each call or else is a path fixed at build time.
 */
#include "tests/support/SharedTestData.h"

#include <cstdlib>
#include <system_error>

namespace kasys::test {
namespace {

std::filesystem::path TestDataFolder() {
    const char* shared = std::getenv("KASYS_SHARED_DIR");
    // A variable that is set but empty counts as unset.
    return std::filesystem::path(shared && *shared ? shared : KASYS_SHARED_DIR) / "testdata";
}

}  // namespace

std::optional<std::filesystem::path> SharedTestData(std::string_view relative) {
    std::filesystem::path path = TestDataFolder() / relative;
    std::error_code error;
    // With an error_code, exists does not throw: a path that cannot be examined counts as absent.
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return path;
}

std::string MissingSharedTestData(std::string_view relative) {
    return "test data missing: " + (TestDataFolder() / relative).string() +
           " (it stays outside the repository; set KASYS_SHARED_DIR to the folder that holds "
           "testdata/)";
}

}  // namespace kasys::test
