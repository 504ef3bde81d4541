/*
 * Presents an element's children as one range of indexes: the run of built handles first, then the
 * appended ones, so existing indexes keep their meaning when Append() adds more.
 */
#include "loom/access/XmlDocument.h"

#include "XmlDocumentImpl.h"

namespace loom::access {

unsigned CXmlElements::Count() const {
    return loadedCount_ + (added_ ? static_cast<unsigned>(added_->size()) : 0u);
}

CXmlElement* CXmlElements::At(unsigned index) const {
    if (index < loadedCount_)
        return loaded_ + index;
    index -= loadedCount_;
    return added_ && index < added_->size() ? (*added_)[index] : nullptr;
}

CXmlElement* CXmlElements::Append() {
    return document_->AppendChild(*this);
}

}  // namespace loom::access
