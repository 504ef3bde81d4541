#pragma once

#include <atl/CString.h>

#include <memory>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

#include "config/RelatedLibraries.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "loading/TextList.h"

namespace kasys::config {

// The related library rules of a file as they were read: for each library the
// "DesLib" texts of its rules, kept as written. The set of names a library's
// texts list is made the first time a query asks about the library, once also
// when several threads ask first at the same time.
class RelatedLibraryRules {
public:
    RelatedLibraryRules() = default;
    RelatedLibraryRules(const RelatedLibraryRules&) = delete;
    RelatedLibraryRules& operator=(const RelatedLibraryRules&) = delete;

    // Adds the "DesLib" text `names` of a rule for `library`; both texts must
    // outlive the table (texts of the loader's arena). An empty text lists no
    // name.
    void Add(std::u16string_view library, std::u16string_view names);
    // Whether a rule for `library` lists `name`.
    bool Contains(std::u16string_view library, const CString& name) const;

private:
    // The set of the library whose first text is `first` (its entry in
    // firstTexts_, which identifies the library), made when first asked for.
    const RelatedLibraries& MadeSet(std::u16string_view library,
                                    const std::u16string_view& first) const;

    // Library -> the first text of its rules that is not empty: most
    // libraries have one rule, and an entry is all that they take.
    loading::TextTable firstTexts_;
    // Library -> its later texts that are not empty, for a library of several rules.
    loading::OwnedTable<loading::TextList> laterTexts_;

    mutable std::shared_mutex madeLock_;
    mutable std::unordered_map<const std::u16string_view*, std::unique_ptr<RelatedLibraries>> made_;
};

}  // namespace kasys::config
