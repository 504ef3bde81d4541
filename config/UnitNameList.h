#pragma once

// The old unit names of a "ConvertSet" entry: one text of names separated by
// commas.

#include <atl/CString.h>
#include <loom/commkit/StringToolkit.h>

#include <utility>

namespace kasys::config {

inline constexpr char16_t kUnitNameSeparator = u',';

// Calls visit(const CString& name) for each of the CountWord pieces of
// `names`, in order: the text before the next separator (the rest when there
// is none), trimmed; empty pieces are skipped.
template <class Visit>
void ForEachUnitName(CString names, Visit&& visit) {
    const int pieces = loom::commkit::CStringToolkit::CountWord(names, kUnitNameSeparator);
    for (int index = 0; index < pieces; ++index) {
        const int separator = names.Find(kUnitNameSeparator);
        CString piece = separator < 0 ? std::exchange(names, CString()) : names.Left(separator);
        if (separator >= 0)
            names = names.Mid(separator + 1);
        piece.Trim();
        if (!piece.IsEmpty())
            visit(piece);
    }
}

}  // namespace kasys::config
