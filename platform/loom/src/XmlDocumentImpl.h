#pragma once

#include <pugixml.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteBuffer.h"
#include "FileSnapshot.h"
#include "SlabArena.h"
#include "TextPositions.h"
#include "XmlTextDecoder.h"
#include "loom/access/XmlDocument.h"

namespace loom::access {

// The attributes of one element in document order (CXmlElement::attributes_).
struct CXmlAttrIndex {
    std::vector<pugi::xml_attribute_struct*> attributes;
};

// The state behind a CXmlDocument: the pugixml tree, the element handles and
// child lists handed out so far, the outcome of the last load, and where the
// loaded text came from (to tell source positions on demand).
//
// Handles are made lazily: loading makes only the root's. A child list is
// built, with the handles of the element children side by side in one run,
// the first time an element's children are asked for; every node gets its
// handle from its parent's list, so each has exactly one. A handle whose list
// is not built yet points to the document's stand-in list `unbuilt_`, which
// leads to the document. All handles and lists live until the next load or
// the end of the document.
//
// Reads may come from many threads at once: what is built lazily (child lists
// with their handles, the index of source positions) is built under `mutex_`
// and published through an atomic once complete, so a read of something built
// already takes no lock.
class CXmlDocumentImpl {
public:
    CXmlDocumentImpl();

    int LoadFile(const CString& path);
    int LoadBuffer(const void* data, std::size_t size);
    int SaveFile(const CString& path);
    CXmlElement* Root() const { return root_; }
    const CXmlLoadResult& LoadResult() const { return result_; }
    const CXmlSaveResult& SaveResult() const { return saveResult_; }
    std::vector<CXmlFault> FindWellFormednessFaults() const;

    // Operations of the element handles.
    static CXmlElements& ChildrenOf(CXmlElement& element);
    static CXmlElement* FindChild(CXmlElement& element, std::u16string_view name);
    static int CountChildren(const CXmlElement& element);
    static TextPositions::Position PositionOf(const CXmlElement& element);
    // The position of `node`, an element of the document of `element`.
    static TextPositions::Position PositionOfNode(const CXmlElement& element, pugi::xml_node node);
    // The position of `text`, a name or value of the element, when it lies in
    // the loaded text; 0 for one set after loading, which lives elsewhere.
    static TextPositions::Position PositionOf(const CXmlElement& element, const char* text);
    // The length of the text that the document of `element` was parsed from,
    // in which pugixml's offset_debug() counts.
    static std::size_t TextLengthOf(const CXmlElement& element) {
        return DocumentOf(element).text_.size();
    }
    static int CountAttributes(const CXmlElement& element);
    // The attribute at `index` in document order, or an empty one.
    static pugi::xml_attribute AttributeAt(const CXmlElement& element, int index);
    // Appends a new attribute to the element's own.
    static pugi::xml_attribute AppendAttribute(const CXmlElement& element, const char* name);
    CXmlElement* AppendChild(CXmlElements& list);

    static pugi::xml_node NodeOf(const CXmlElement& element) {
        return pugi::xml_node(static_cast<pugi::xml_node_struct*>(element.node_));
    }

private:
    int Load(ByteBuffer bytes);
    int Fail(const std::string& description, CXmlLoadFailure failure);
    int FailAt(const std::string& description, CXmlLoadFailure failure,
               const XmlTextDecoder::Result& text, std::size_t offsetInText);
    int FailParse(const pugi::xml_parse_result& parsed);
    int FailSave(const CString& path, const CString& description, CXmlSaveFailure failure);
    void Clear();
    void MakeNew();
    // The document of a handle, through its list or the stand-in.
    static CXmlDocumentImpl& DocumentOf(const CXmlElement& element);
    CXmlElements& BuildChildren(CXmlElement& element);
    CXmlElement* NewHandle(pugi::xml_node node);
    // The element's attributes side by side, made on the first call.
    static const CXmlAttrIndex& IndexedAttributes(const CXmlElement& element);
    const CXmlAttrIndex& IndexAttributes(const CXmlElement& element);
    bool IsBuilt(const CXmlElements* list) const { return list != &unbuilt_; }
    std::optional<XmlTextDecoder::Result> DecodeSourceAgain() const;
    const TextPositions* Positions();

    // The text the document was parsed from, where its names and values lie.
    ByteBuffer text_;
    pugi::xml_document document_;
    CXmlElements unbuilt_{this, nullptr};
    SlabArena<CXmlElement> handles_;
    SlabArena<CXmlElements, 256> lists_;
    std::vector<std::unique_ptr<std::vector<CXmlElement*>>> addedRuns_;  // CXmlElements::added_
    std::vector<std::unique_ptr<CXmlAttrIndex>> attrIndexes_;            // CXmlElement::attributes_
    CXmlElement* root_ = nullptr;
    CXmlLoadResult result_;
    CXmlSaveResult saveResult_;
    // Where the loaded text came from: the file (read again when positions are
    // asked for) or a copy of the caller's buffer.
    std::optional<FileSnapshot> file_;
    std::optional<ByteBuffer> buffer_;
    std::mutex
        mutex_;  // guards what reads build lazily: lists, handles, attribute indexes, positions
    std::atomic<bool> positionsTried_ = false;
    std::optional<TextPositions> positions_;
};

}  // namespace loom::access
