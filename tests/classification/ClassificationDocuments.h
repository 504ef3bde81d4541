#pragma once

// Classification documents for the tests: a small tree of elements written
// to XMDX, and the reading of its "Catalog" and "Category" children.

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kasys::test {

struct Element {
    std::string name;  // GBK
    std::vector<std::pair<std::string, std::u16string>> attributes;
    std::vector<Element> children;
};

inline void WriteElement(loom::access::CXmdxWriter& writer, const Element& element) {
    writer.BeginElement(element.name, static_cast<std::uint32_t>(element.children.size()));
    for (const auto& [name, value] : element.attributes)
        writer.AddAttribute(name, value);
    for (const Element& child : element.children)
        WriteElement(writer, child);
    writer.EndElement();
}

inline std::vector<std::uint8_t> Compile(const Element& root) {
    loom::access::CXmdxWriter writer;
    WriteElement(writer, root);
    return writer.Finish();
}

// A document read from memory, for handing its elements to a Load.
class LoadedDocument {
public:
    explicit LoadedDocument(const std::vector<std::uint8_t>& bytes)
        : stream_(bytes), document_(&stream_), root_(document_) {}

    // The root's first child of that name, detached for a Load to take over.
    loom::access::IXmdxElementReader* Child(const char* name) {
        return root_.FindChildElement(name).Detach();
    }

    loom::access::CXmdxElmReader& Root() { return root_; }

private:
    loom::access::CXmdxMemoryReadStream stream_;
    loom::access::CXmdxDocumentReader document_;
    loom::access::CXmdxElmReader root_;
};

}  // namespace kasys::test
