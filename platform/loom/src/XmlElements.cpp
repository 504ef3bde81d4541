#include "loom/access/XmlDocument.h"

#include "XmlDocumentImpl.h"

namespace loom::access {

unsigned CXmlElements::Count() const {
    return static_cast<unsigned>(items_.size());
}

CXmlElement* CXmlElements::At(unsigned index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

CXmlElement* CXmlElements::Append() {
    return owner_->document_->AppendChild(*this);
}

}  // namespace loom::access
