#pragma once

#include <atl/CString.h>

#include <string_view>

#include "loom/Export.h"
#include "loom/access/IXmdxElementReader.h"
#include "loom/access/XmdxDocumentReader.h"

namespace loom::access {

// Owner of one element reader. A wrapper without an element (after Detach, or
// made over null) reads as an empty element. Moving hands the element on.
class LOOM_API CXmdxElmReader {
public:
    // Stands for the document's root element.
    explicit CXmdxElmReader(CXmdxDocumentReader& document);
    // Takes `element` over and deletes it when destroyed.
    explicit CXmdxElmReader(IXmdxElementReader* element);
    CXmdxElmReader(CXmdxElmReader&& other) noexcept;
    CXmdxElmReader& operator=(CXmdxElmReader&& other) noexcept;
    CXmdxElmReader(const CXmdxElmReader&) = delete;
    CXmdxElmReader& operator=(const CXmdxElmReader&) = delete;
    ~CXmdxElmReader();

    // The attribute's text, or `defaultValue` when the element has none of
    // that name (8-bit text, code page 936).
    CString GetTextAttr(const char* name, const CString& defaultValue) const;
    // A reader for the first child of that name; for an empty element when
    // there is none.
    CXmdxElmReader FindChildElement(const char* name) const;
    // Gives up the wrapped element without deleting it; the wrapper is empty afterwards.
    IXmdxElementReader* Detach();

    // The element's name (code page 936); empty for an empty element.
    std::string_view GetElementName() const;
    int GetChildCount() const;
    // The wrapped element, still owned by the wrapper; null when empty.
    IXmdxElementReader* Get() const { return element_; }

private:
    IXmdxElementReader* element_;
};

}  // namespace loom::access
