/*
 * Files rule texts by library and builds a library's name set when Contains first needs it. All
 * Add calls must come before the first query: Add takes no lock, and a set once made does not take
 * in later texts.
 */
#include "config/RelatedLibraryRules.h"

#include <mutex>

namespace kasys::config {

void RelatedLibraryRules::Add(std::u16string_view library, std::string_view names) {
    if (names.empty())
        return;
    // Texts "A;B" and then "C" for one library leave "A;B" in firstTexts_ and "C" in laterTexts_.
    if (firstTexts_.Find(library))
        laterTexts_.FindOrAdd(library).push_back(names);
    else
        firstTexts_.SetAt(library, names);
}

bool RelatedLibraryRules::Contains(std::u16string_view library, const CString& name) const {
    const std::string_view* const first = firstTexts_.Find(library);
    return first && MadeSet(library, *first).Contains(name);
}

const RelatedLibraries& RelatedLibraryRules::MadeSet(std::u16string_view library,
                                                     const std::string_view& first) const {
    {
        const std::shared_lock reading(madeLock_);
        if (const auto made = made_.find(&first); made != made_.end())
            return *made->second;
    }
    const std::unique_lock making(madeLock_);
    std::unique_ptr<RelatedLibraries>& set = made_[&first];
    if (!set) {  // no thread made it while this one waited
        set = std::make_unique<RelatedLibraries>();
        set->Add(first);
        if (const std::vector<std::string_view>* const later = laterTexts_.Find(library))
            for (const std::string_view text : *later)
                set->Add(text);
    }
    // The set is held by pointer and never removed, so the reference stays valid after the lock is
    // released.
    return *set;
}

}  // namespace kasys::config
