#include "config/RelatedLibraryRules.h"

#include <mutex>

namespace kasys::config {

void RelatedLibraryRules::Add(std::u16string_view library, std::u16string_view names) {
    if (names.empty())
        return;
    if (firstTexts_.Find(library))
        laterTexts_.FindOrAdd(library).Add(names);
    else
        firstTexts_.SetAt(library, names);
}

bool RelatedLibraryRules::Contains(std::u16string_view library, const CString& name) const {
    const std::u16string_view* const first = firstTexts_.Find(library);
    return first && MadeSet(library, *first).Contains(name);
}

const RelatedLibraries& RelatedLibraryRules::MadeSet(std::u16string_view library,
                                                     const std::u16string_view& first) const {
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
        if (const loading::TextList* const later = laterTexts_.Find(library))
            for (int text = 0; text < later->GetCount(); ++text)
                set->Add(later->GetAt(text).view());
    }
    return *set;
}

}  // namespace kasys::config
