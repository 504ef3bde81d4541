#pragma once

#include <atl/CString.h>

#include <string_view>

#include "common/CQkMap.h"

namespace kasys::config {

// The related libraries of one library: the names that the "DesLib" texts of
// its rules list, used as a set.
class RelatedLibraries {
public:
    RelatedLibraries() = default;
    RelatedLibraries(const RelatedLibraries&) = delete;
    RelatedLibraries& operator=(const RelatedLibraries&) = delete;

    // Adds the names of one more rule's "DesLib" text (separated by ";"), the
    // value as the document keeps it.
    void Add(std::string_view names);
    bool Contains(const CString& name) const { return names_.Contains(name); }

private:
    TvLoomEx::data::CQkMap<CString, bool> names_;
};

}  // namespace kasys::config
