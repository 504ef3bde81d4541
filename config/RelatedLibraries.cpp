/*
 * Gathers the library names of several rules into one text and answers membership from a set split
 * out of it at the first question. Add calls belong before the first Contains, since a set once
 * made does not take in later names.
 */
#include "config/RelatedLibraries.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <memory>
#include <utility>

namespace kasys::config {
namespace {

constexpr char16_t kSeparator = u';';

}  // namespace

void RelatedLibraries::Add(std::u16string_view names, loading::TextArena& texts) {
    if (names.empty())
        return;  // lists no name
    if (names_.empty()) {
        names_ = names;
        return;
    }
    // "A;B" followed by "C" is stored as "A;B;C".
    std::u16string joined(names_);
    joined += kSeparator;
    joined += names;
    names_ = texts.Store(joined);
}

bool RelatedLibraries::Contains(const CString& name) const {
    const LibrarySet& set = set_.Get([this] {
        CSimpleArray<CString> pieces;
        CKaToolkit::GetValueList(CString(names_), pieces, kSeparator);
        auto made = std::make_unique<LibrarySet>();
        for (CString& piece : pieces)
            made->SetAt(std::move(piece), true);
        return made;
    });
    return set.Contains(name);
}

}  // namespace kasys::config
