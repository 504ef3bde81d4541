/*
 * Owns one element reader through a raw pointer and forwards queries to it. A null pointer answers
 * like an element without name, attributes or children. Moving or detaching hands the pointer on
 * and leaves null behind, so a single owner deletes it.
 */
#include "loom/access/XmdxElmReader.h"

#include <cstring>
#include <utility>

#include "xmdx/XmdxStoredElement.h"

namespace loom::access {

CXmdxElmReader::CXmdxElmReader(CXmdxDocumentReader& document)
    : element_(document.CreateRootReader()) {}

CXmdxElmReader::CXmdxElmReader(IXmdxElementReader* element) : element_(element) {}

CXmdxElmReader::CXmdxElmReader(CXmdxElmReader&& other) noexcept
    : element_(std::exchange(other.element_, nullptr)) {}

CXmdxElmReader& CXmdxElmReader::operator=(CXmdxElmReader&& other) noexcept {
    if (this != &other) {
        // The self check above matters here: a self-move would delete the very element it is meant
        // to keep.
        delete element_;
        element_ = std::exchange(other.element_, nullptr);
    }
    return *this;
}

CXmdxElmReader::~CXmdxElmReader() {
    delete element_;
}

CString CXmdxElmReader::GetTextAttr(const char* name, const CString& defaultValue) const {
    // The default stays the result when there is no element or FindAttr leaves the value
    // untouched.
    CString value = defaultValue;
    if (element_)
        element_->FindAttr(std::string_view(name, std::strlen(name)), value);
    return value;
}

CXmdxElmReader CXmdxElmReader::FindChildElement(const char* name) const {
    if (!element_)
        return CXmdxElmReader(new CXmdxStoredElement());
    return CXmdxElmReader(element_->OpenChild(std::string_view(name, std::strlen(name))));
}

// The caller takes over deletion; this reader then acts as a null one.
IXmdxElementReader* CXmdxElmReader::Detach() {
    return std::exchange(element_, nullptr);
}

std::string_view CXmdxElmReader::GetElementName() const {
    return element_ ? element_->GetName() : std::string_view();
}

int CXmdxElmReader::GetChildCount() const {
    return element_ ? element_->GetChildCount() : 0;
}

}  // namespace loom::access
