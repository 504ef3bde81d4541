#include "config/RelatedLibraries.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <memory>
#include <utility>

namespace kasys::config {
namespace {

constexpr char16_t kSeparator = u';';

}  // namespace

void RelatedLibraries::Add(std::u16string_view names) {
    if (!names.empty())  // an empty text lists no name
        names_.Add(names);
}

bool RelatedLibraries::Contains(const CString& name) const {
    const LibrarySet& set = set_.Get([this] {
        auto made = std::make_unique<LibrarySet>();
        for (int text = 0; text < names_.GetCount(); ++text) {
            CSimpleArray<CString> pieces;
            CKaToolkit::GetValueList(names_.GetAt(text), pieces, kSeparator);
            for (CString& piece : pieces)
                made->SetAt(std::move(piece), true);
        }
        return made;
    });
    return set.Contains(name);
}

}  // namespace kasys::config
