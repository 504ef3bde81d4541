#include "loading/RootSections.h"

#include <algorithm>

#include "common/CQkMap.h"
#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

namespace kasys::loading {

void ReportUnreadSections(const Reporter& reporter, loom::access::CXmlElement& root,
                          std::initializer_list<const char16_t*> names) {
    if (!reporter)
        return;
    // The first child of each name: the one the loader reads.
    TvLoomEx::data::CQkMap<CString, const loom::access::CXmlElement*> firsts;
    ForEachChild(&root, [&](const loom::access::CXmlElementView& view) {
        const loom::access::CXmlElement& child = view.Element();
        const CString name = child.GetElementName();
        const bool read = std::any_of(names.begin(), names.end(),
                                      [&](const char16_t* wanted) { return name == wanted; });
        if (!read) {
            reporter.Warn(&child, [&] { return IgnoredElementMessage(child); });
            return;
        }
        if (const loom::access::CXmlElement* const* first = firsts.Find(name))
            reporter.Warn(
                &child, [&] { return IgnoredRepeatMessage(name); }, *first);
        else
            firsts.SetAt(name, &child);
    });
}

}  // namespace kasys::loading
