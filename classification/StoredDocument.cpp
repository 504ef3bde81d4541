/*
 * Keeps a share of a document's bytes beside one element view and answers each query by reopening
 * the wanted record from that view; the share also tells whether there is a document at all.
 */
#include "classification/StoredDocument.h"

namespace kasys::classification {

using loom::access::CXmdxElementView;

StoredDocument::StoredDocument(const loom::access::CXmdxElmReader& element) {
    if (loom::access::IXmdxElementReader* reader = element.Get()) {
        share_ = reader->ShareDocument();
        if (const CXmdxElementView* view = reader->GetView())
            element_ = *view;
    }
}

CXmdxElementView StoredDocument::Reopen(std::uint32_t record) const {
    return share_ ? element_.Reopen(record) : CXmdxElementView();
}

bool StoredDocument::FindAttr(std::uint32_t record, std::string_view name,
                              CXmdxElementView::RawAttr& found) const {
    // The share is tested first, so without a document no record is reopened and `found` stays
    // untouched.
    return share_ && element_.Reopen(record).FindAttr(name, found);
}

CString StoredDocument::Text(std::uint32_t record, std::string_view name) const {
    CXmdxElementView::RawAttr found;
    CString text;
    if (FindAttr(record, name, found))
        CXmdxElementView::Decode(found, text);
    return text;
}

}  // namespace kasys::classification
