#pragma once

// Texts kept in a few large blocks: storing one costs no heap block of its
// own, a stored text never moves, and all are freed at once with the blocks.
// Unlike a loaded object's TextArena, whose blocks start small and grow for
// the many small objects of a load, the collector's blocks are 1 MiB from the
// first: a diff stores millions of texts, and the arena's blocks made it 4 %
// slower.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kasys::tool {

class TextBlocks {
public:
    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    // A stored copy of `text`.
    std::string_view Store(std::string_view text);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // the unused end of the last block
    std::size_t left_ = 0;

    static constexpr std::size_t kBlock = std::size_t{1} << 20;
};

// Appends `text` as UTF-8; a lone surrogate becomes U+FFFD, as CString::ToUtf8
// writes it.
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace kasys::tool
