/*
 * Passes once over the root's children in document order and warns at those that a lookup by name
 * would skip. A map of the first child under each wanted name tells a repeat from the one that is
 * read.
 */
#include "tools/kasysconfig/RootSections.h"

#include <algorithm>

#include "common/CQkMap.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"

namespace kasys::tool {

void CheckRootSections(CheckedXmlFile& file, loom::access::CXmlElement* root,
                       std::initializer_list<const char16_t*> names) {
    // The first child of each name: the one the loader reads.
    TvLoomEx::data::CQkMap<CString, const loom::access::CXmlElement*> firsts;
    config::ForEachChild(root, [&](loom::access::CXmlElement& child) {
        const CString name = child.GetElementName();
        const bool read = std::any_of(names.begin(), names.end(),
                                      [&](const char16_t* wanted) { return name == wanted; });
        if (!read) {
            file.Warn(child, IgnoredElementMessage(child));
            return;
        }
        if (const loom::access::CXmlElement* const* first = firsts.Find(name))
            file.Warn(child, IgnoredRepeatMessage(name, (*first)->GetSourceLine()));
        else
            firsts.SetAt(name, &child);
    });
}

}  // namespace kasys::tool
