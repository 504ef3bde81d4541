/*
 * Cuts an element tree into runs of neighbouring subtrees in one pass, without recursion. A stack
 * holds the levels entered so far; an element with too much text is entered as a new level, and
 * the others join the run being made. A run stays under one parent, because entering or leaving a
 * level completes it first.
 */
#include "xmdx/XmdxSubtreeRuns.h"

#include "xmdx/XmlElementWalk.h"

namespace loom::access {
namespace {

// Zero when the offsets are out of order, where the unsigned difference would wrap to a huge size.
std::size_t Between(std::size_t begin, std::size_t end) {
    return end > begin ? end - begin : 0;
}

}  // namespace

bool CXmdxSubtreeRuns::HasRuns(pugi::xml_node root, std::size_t textEnd) {
    return Between(OffsetOf(root), textEnd) >= kLeastText &&
           XmlElementWalk::ElementFrom(root.first_child());
}

CXmdxSubtreeRuns::CXmdxSubtreeRuns(pugi::xml_node root, std::size_t textEnd,
                                   const std::function<void(const Run&)>& found)
    : found_(found) {
    if (!HasRuns(root, textEnd))
        return;
    // At least 8192 bytes: 262144 / 32.
    share_ = Between(OffsetOf(root), textEnd) / kRuns;
    struct Level {
        pugi::xml_node next;  // the next child to place
        std::size_t end;      // of the parent's text
    };
    std::vector<Level> open{{XmlElementWalk::ElementFrom(root.first_child()), textEnd}};
    while (!open.empty()) {
        const pugi::xml_node element = open.back().next;
        if (!element) {
            Complete();
            open.pop_back();
            continue;
        }
        const pugi::xml_node after = XmlElementWalk::ElementFrom(element.next_sibling());
        const std::size_t end = after ? OffsetOf(after) : open.back().end;
        // Moved on before the push below, so that this level resumes behind the element when the
        // deeper one is popped.
        open.back().next = after;
        const pugi::xml_node first = XmlElementWalk::ElementFrom(element.first_child());
        // An element without child elements cannot be cut, so it lies in a run whatever its size.
        if (first && open.size() < kDeepestCut && Between(OffsetOf(element), end) > share_) {
            Complete();
            open.push_back({first, end});
            continue;
        }
        Add(element, end);
    }
}

void CXmdxSubtreeRuns::Add(pugi::xml_node element, std::size_t end) {
    if (making_.count == 0) {
        making_.first = element;
        makingFrom_ = OffsetOf(element);
    }
    ++making_.count;
    if (Between(makingFrom_, end) >= share_)
        Complete();
}

void CXmdxSubtreeRuns::Complete() {
    if (making_.count > 0)
        found_(making_);
    making_ = {};
}

// Of an element's name in the loaded text; 0 for one renamed since.
std::size_t CXmdxSubtreeRuns::OffsetOf(pugi::xml_node element) {
    const std::ptrdiff_t offset = element.offset_debug();
    return offset > 0 ? static_cast<std::size_t>(offset) : 0;
}

}  // namespace loom::access
