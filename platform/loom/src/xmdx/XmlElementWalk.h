#pragma once

#include <pugixml.hpp>

#include <optional>
#include <vector>

namespace loom::access {

// The elements of a pugixml tree in document order, without the other nodes
// (text, CDATA) and without recursion: the open elements are kept on the
// heap, so that the walk goes as deep as the document.
class XmlElementWalk {
public:
    // Calls visitor.Open(element) for `root` and each element below it, and
    // visitor.Close() after the last child of each, in document order. A
    // visitor with TakenOver(element) may take a run of siblings from
    // `element` on over itself: it returns the element after the run, which
    // the walk goes on with, or nullopt where it takes none.
    template <class Visitor>
    static void Walk(pugi::xml_node root, Visitor& visitor) {
        visitor.Open(root);
        std::vector<pugi::xml_node> next{ElementFrom(root.first_child())};
        while (!next.empty()) {
            const pugi::xml_node element = next.back();
            if (!element) {
                visitor.Close();
                next.pop_back();
                continue;
            }
            if constexpr (requires { visitor.TakenOver(element); }) {
                if (const std::optional<pugi::xml_node> after = visitor.TakenOver(element)) {
                    next.back() = *after;
                    continue;
                }
            }
            next.back() = ElementFrom(element.next_sibling());
            visitor.Open(element);
            next.push_back(ElementFrom(element.first_child()));
        }
    }

    // The first element among `node` and its following siblings.
    static pugi::xml_node ElementFrom(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    }
};

}  // namespace loom::access
