#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loom/access/XmdxElementView.h"

namespace loom::access {

// The elements of a document in the order and on the lines where `xmdx dump`
// prints them (docs/xmdx-format.md): the declaration on line 1, then one line
// for each element's start tag and one for the end tag of each element with
// children, in document order, indented by two blanks a level up to
// kIndentedLevels levels. The empty document prints no element. The walk
// keeps the open elements on the heap, so that it goes as deep as the
// document; a damaged record throws loom::Exception where it is met.
class XmdxDumpWalk {
public:
    static constexpr std::size_t kIndentedLevels = 32;

    // The blanks before a tag at `depth`.
    static std::size_t IndentOf(std::size_t depth) { return 2 * std::min(depth, kIndentedLevels); }

    static bool IsEmptyDocument(const CXmdxElementView& root) {
        return root.Name().empty() && root.AttrCount() == 0 && root.ChildCount() == 0;
    }

    // Calls visitor.Open(element, depth, line) for each element's start tag
    // and visitor.Close(element, depth, line) for the end tag of each
    // element with children, in the order the dump prints them.
    template <class Visitor>
    static void Walk(const CXmdxElementView& root, Visitor& visitor) {
        if (IsEmptyDocument(root))
            return;
        int line = 2;
        visitor.Open(root, 0, line);
        if (root.ChildCount() == 0)
            return;
        struct Level {
            CXmdxElementView element;
            std::uint32_t next;
        };
        std::vector<Level> open{{root, 0}};
        while (!open.empty()) {
            Level& top = open.back();
            if (top.next == top.element.ChildCount()) {
                visitor.Close(top.element, open.size() - 1, ++line);
                open.pop_back();
                continue;
            }
            const CXmdxElementView child = top.element.Child(top.next++);
            visitor.Open(child, open.size(), ++line);
            if (child.ChildCount() > 0)
                open.push_back({child, 0});
        }
    }
};

}  // namespace loom::access
