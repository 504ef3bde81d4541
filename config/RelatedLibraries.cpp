#include "config/RelatedLibraries.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <memory>
#include <utility>

namespace kasys::config {
namespace {

constexpr char16_t kSeparator = u';';

}  // namespace

void RelatedLibraries::Add(CString names) {
    if (names.IsEmpty())
        return;  // lists no name
    if (names_.IsEmpty()) {
        names_ = std::move(names);
        return;
    }
    names_ += kSeparator;
    names_ += names;
}

bool RelatedLibraries::Contains(const CString& name) const {
    const LibrarySet& set = set_.Get([this] {
        CSimpleArray<CString> pieces;
        CKaToolkit::GetValueList(names_, pieces, kSeparator);
        auto made = std::make_unique<LibrarySet>();
        for (CString& piece : pieces)
            made->SetAt(std::move(piece), true);
        return made;
    });
    return set.Contains(name);
}

}  // namespace kasys::config
