/*
 * Walks each file kept for the reader's fuzzer and lets only a normal return or a loom::Exception
 * pass; any other exception escapes and fails the test.
 */
#include <gtest/gtest.h>

#include <loom/Exception.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace {

namespace fs = std::filesystem;

// The fuzzer's seed corpus and every input it ever crashed on
// (fuzz/regressions/xmdx_reader/) read or raise loom::Exception, nothing else.
TEST(XmdxCorpusTest, EveryKeptInputReadsOrIsReported) {
    int inputs = 0;
    for (const char* folder : {"/fuzz/corpus/xmdx_reader", "/fuzz/regressions/xmdx_reader"}) {
        // Skips the leading slash: joining an absolute path with the / operator would replace the
        // source directory instead of extending it.
        const fs::path path = fs::path(KASYS_SOURCE_DIR) / (folder + 1);
        if (!fs::is_directory(path))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            ++inputs;
            try {
                kasys::test::WalkAll(bytes);
            } catch (const loom::Exception&) {
            }
        }
    }
    // A missing folder is skipped above, so without this check the test would pass having read
    // nothing.
    EXPECT_GT(inputs, 0);
}

}  // namespace
