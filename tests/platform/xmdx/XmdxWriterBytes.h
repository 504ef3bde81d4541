#pragma once

// What a compile of a tree must give, whichever way it walks the tree.

#include <loom/access/XmdxWriter.h>
#include <loom/access/XmlDocument.h>

#include <cstdint>
#include <vector>

#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace kasys::test {

// The bytes that the writer makes of the tree, read through the elements'
// own accessors: what a compile must give, however it walks the tree.
inline std::vector<std::uint8_t> WriterBytes(loom::access::CXmlElement& root,
                                             std::uint16_t version) {
    loom::access::CXmdxWriter writer(version);
    const auto begin = [&writer](loom::access::CXmlElement& element) {
        writer.BeginElement(Gbk(element.GetElementName().ToUtf8()),
                            static_cast<std::uint32_t>(element.GetChildElementCount()));
        for (int i = 0; i < element.GetAttrCount(); ++i) {
            writer.AddAttribute(Gbk(element.GetAttrName(i).ToUtf8()),
                                element.GetAttrValueAt(i).str());
        }
    };
    struct Level {
        loom::access::CXmlElements* children;
        unsigned next;
    };
    begin(root);
    std::vector<Level> open{{root.GetChildElements(1), 0}};
    while (!open.empty()) {
        Level& top = open.back();
        if (top.next == top.children->GetCount()) {
            writer.EndElement();
            open.pop_back();
            continue;
        }
        loom::access::CXmlElement& child = *top.children->GetAt(top.next++);
        begin(child);
        open.push_back({child.GetChildElements(1), 0});
    }
    return writer.Finish();
}

}  // namespace kasys::test
