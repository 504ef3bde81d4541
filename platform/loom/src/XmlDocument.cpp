#include "loom/access/XmlDocument.h"

#include "XmlDocumentImpl.h"

namespace loom::access {

CXmlDocument::CXmlDocument() : impl_(std::make_unique<CXmlDocumentImpl>()) {}

CXmlDocument::~CXmlDocument() = default;

// DOC_FORMAT_AUTO is the only format: the encoding is found from the bytes on
// reading, and UTF-8 is written.
int CXmlDocument::LoadFile(const char16_t* path, DocFormatEnum /*format*/) {
    return impl_->LoadFile(CString(path));
}

int CXmlDocument::LoadBuffer(const void* data, std::size_t size) {
    return impl_->LoadBuffer(data, size);
}

int CXmlDocument::SaveFile(const char16_t* path, DocFormatEnum /*format*/) {
    return impl_->SaveFile(CString(path));
}

CXmlElement* CXmlDocument::GetElementRoot() {
    return impl_->Root();
}

const CXmlLoadResult& CXmlDocument::GetLoadResult() const {
    return impl_->LoadResult();
}

const CXmlSaveResult& CXmlDocument::GetSaveResult() const {
    return impl_->SaveResult();
}

std::vector<CXmlFault> CXmlDocument::FindWellFormednessFaults() const {
    return impl_->FindWellFormednessFaults();
}

}  // namespace loom::access
