#pragma once

#include <atl/CString.h>

#include <string_view>

#include "common/CQkMap.h"
#include "loading/MadeOnFirstUse.h"
#include "loading/TextList.h"

namespace kasys::config {

// The related libraries of one library: the "DesLib" texts of its rules, kept
// as written; the set of names they list is made when it is first asked for.
class RelatedLibraries {
public:
    RelatedLibraries() = default;
    RelatedLibraries(const RelatedLibraries&) = delete;
    RelatedLibraries& operator=(const RelatedLibraries&) = delete;

    // Adds the names of one more rule's "DesLib" text (separated by ";"),
    // which must outlive the object (a text of the loader's arena).
    void Add(std::u16string_view names);
    // Whether one of the texts lists `name`; the first call makes the set.
    bool Contains(const CString& name) const;

private:
    // Related library names, used as a set.
    using LibrarySet = TvLoomEx::data::CQkMap<CString, bool>;

    // The texts that are not empty, in the order of their rules; each is kept
    // once, so that many rules of one library take memory in proportion to
    // their texts.
    loading::TextList names_;
    loading::MadeOnFirstUse<LibrarySet> set_;
};

}  // namespace kasys::config
