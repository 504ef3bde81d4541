#include "config/RelatedLibraries.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <utility>

namespace kasys::config {

void RelatedLibraries::Add(std::u16string_view names) {
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(CString(names), pieces, u';');
    for (CString& piece : pieces)
        names_.SetAt(std::move(piece), true);
}

}  // namespace kasys::config
