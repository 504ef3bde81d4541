/*
 * Points an item at one element by storing a document number and an element offset, from which the
 * getters decode their text on each call.
 */
#include "classification/CRCJCategoryItemCfg.h"

#include <loom/access/XmdxElmReader.h>

#include "classification/CategoryDocuments.h"
#include "classification/StoredElement.h"
#include "loading/GbkNames.h"

using kasys::classification::StoredDocument;

void CRCJCategoryItemCfg::Load(loom::access::IXmdxElementReader* element) {
    const loom::access::CXmdxElmReader reader =
        kasys::classification::StoredElement(loom::access::CXmdxElmReader(element));
    StoredDocument document(reader);
    // The offset is read before the next line moves the document away, after which `document` must
    // not be read.
    record_ = static_cast<std::uint32_t>(document.Element().Offset());
    document_ = documents_->Add(std::move(document));
}

CString CRCJCategoryItemCfg::GetCode() {
    return (*documents_)[document_].Text(record_, kasys::loading::kCodeAttr);
}

CString CRCJCategoryItemCfg::GetClassifyID() {
    return (*documents_)[document_].Text(record_, kasys::loading::kClassifyIdAttr);
}
