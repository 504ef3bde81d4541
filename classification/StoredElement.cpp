/*
 * Gives the classification an element it can read in place. An element without a view is walked
 * depth first, written into a new document in memory and opened again from there; others pass
 * through unchanged.
 */
#include "classification/StoredElement.h"

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace kasys::classification {

namespace {

using loom::access::CXmdxElmReader;

// Opens `element` in `writer` with its attributes; a reader that reports a
// negative count has no children.
int BeginElement(loom::access::CXmdxWriter& writer, const CXmdxElmReader& element) {
    // The count is written ahead of the children and also returned, so the walk opens exactly as
    // many as were announced.
    const int children = std::max(element.GetChildCount(), 0);
    writer.BeginElement(element.GetElementName(), static_cast<std::uint32_t>(children));
    element.Get()->ForEachAttr([&writer](std::string_view name, const CString& value) {
        writer.AddAttribute(name, value.view());
    });
    return children;
}

// The subtree written element by element, with the open elements on the heap.
std::vector<std::uint8_t> Compile(CXmdxElmReader element) {
    struct Level {
        CXmdxElmReader element;
        int children;
        int next;
    };
    loom::access::CXmdxWriter writer;
    std::vector<Level> open;
    const int children = BeginElement(writer, element);
    open.push_back({std::move(element), children, 0});
    while (!open.empty()) {
        Level& top = open.back();
        // A leaf has count 0, so it is closed on the pass after it was opened. A parent is closed
        // once its last child has been.
        if (top.next == top.children) {
            writer.EndElement();
            open.pop_back();
            continue;
        }
        // `top` is used only up to here, since the push_back below may move the levels. Its `next`
        // is advanced first, so the walk resumes at the following child.
        CXmdxElmReader child(top.element.Get()->OpenChild(top.next++));
        const int count = BeginElement(writer, child);
        open.push_back({std::move(child), count, 0});
    }
    return writer.Finish();
}

}  // namespace

CXmdxElmReader StoredElement(CXmdxElmReader element) {
    if (!element.Get() || element.Get()->GetView())
        return element;
    loom::access::CXmdxMemoryReadStream stream(Compile(std::move(element)));
    loom::access::CXmdxDocumentReader document(&stream);
    return CXmdxElmReader(document);
}

}  // namespace kasys::classification
