#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace loom::access {

// A tree cut for the compile of version 2 to encode its parts side by side:
// runs of sibling subtrees of about equal text, about kRuns of them, in
// document order. The elements above the runs (the root, and each element
// whose subtree holds more text than a run should, down to level
// kDeepestCut) are left to one walk, which puts each run in its place: every
// child of such an element is one of them or lies in a run. The text of a
// subtree is measured in the loaded text, from its element's name to the next
// element after it; a tree of less than kLeastText has no runs. The runs are
// handed out as they are found, so that their encoding can begin meanwhile.
class CXmdxSubtreeRuns {
public:
    static constexpr std::size_t kRuns = 32;
    static constexpr std::size_t kLeastText = std::size_t{256} << 10;
    static constexpr std::size_t kDeepestCut = 16;

    struct Run {
        pugi::xml_node first;  // its first element
        std::uint32_t count;   // of sibling elements from `first` on
    };

    // Whether the tree, whose text ends at `textEnd`, has runs.
    static bool HasRuns(pugi::xml_node root, std::size_t textEnd);

    // Hands each run to `found` as it is found, in document order; `textEnd`:
    // where the text of the root's subtree ends.
    CXmdxSubtreeRuns(pugi::xml_node root, std::size_t textEnd,
                     const std::function<void(const Run&)>& found);

private:
    // Adds the element, whose subtree's text ends at `end`, to the run being
    // made, which is complete once it holds enough text.
    void Add(pugi::xml_node element, std::size_t end);
    void Complete();
    static std::size_t OffsetOf(pugi::xml_node element);

    const std::function<void(const Run&)>& found_;
    std::size_t share_ = 0;  // the text of one run
    Run making_{};
    std::size_t makingFrom_ = 0;
};

}  // namespace loom::access
