#pragma once

#include <atl/CString.h>

#include <memory>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/CQkMap.h"
#include "config/RelatedLibraries.h"
#include "loading/OwnedTable.h"

namespace kasys::config {

// The related library rules of a file as they were read: for each library the
// "DesLib" texts of its rules, kept as the document held them (UTF-8) until a
// query asks about the library. The set of names a library's
// texts list is made the first time a query asks about the library, once also
// when several threads ask first at the same time.
class RelatedLibraryRules {
public:
    RelatedLibraryRules() = default;
    RelatedLibraryRules(const RelatedLibraryRules&) = delete;
    RelatedLibraryRules& operator=(const RelatedLibraryRules&) = delete;

    // Adds the "DesLib" text `names` of a rule for `library`, the value as the
    // document keeps it; both must outlive the table (kept in the loader's
    // arena). An empty text lists no name.
    void Add(std::u16string_view library, std::string_view names);
    // Whether a rule for `library` lists `name`.
    bool Contains(std::u16string_view library, const CString& name) const;

private:
    // The set of the library whose first text is `first` (its entry in
    // firstTexts_, which identifies the library), made when first asked for.
    const RelatedLibraries& MadeSet(std::u16string_view library,
                                    const std::string_view& first) const;

    // Library -> the first text of its rules that is not empty: most
    // libraries have one rule, and an entry is all that they take.
    TvLoomEx::data::CQkMap<std::u16string_view, std::string_view> firstTexts_;
    // Library -> its later texts that are not empty, for a library of several rules.
    loading::OwnedTable<std::vector<std::string_view>> laterTexts_;

    mutable std::shared_mutex madeLock_;
    mutable std::unordered_map<const std::string_view*, std::unique_ptr<RelatedLibraries>> made_;
};

}  // namespace kasys::config
