/*
 * Decodes a rule's text, splits it at semicolons and merges the pieces into one set.
 */
#include "config/RelatedLibraries.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlElementView.h>

#include <string>

#include <utility>

namespace kasys::config {

void RelatedLibraries::Add(std::string_view names) {
    // One UTF-16 unit per input byte is room enough; DecodeValue's result then trims the buffer.
    std::u16string decoded(names.size(), u'\0');
    decoded.resize(loom::access::CXmlElementView::DecodeValue(names, decoded.data()));
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(CString(std::move(decoded)), pieces, u';');
    for (CString& piece : pieces)
        names_.SetAt(std::move(piece), true);
}

}  // namespace kasys::config
