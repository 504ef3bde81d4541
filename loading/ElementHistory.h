#pragma once

// The keys a loader has met so far in one of its tables, with the element of
// the latest under each: what a repeated key replaces. Kept only while a
// loader reports.

#include <atl/CString.h>

#include "common/CQkMap.h"

namespace loom::access {
class CXmlElement;
}

namespace kasys::loading {

class ElementHistory {
public:
    // The element recorded under `key` before, or null; `key` then holds `at`.
    // The elements must outlive the history.
    const loom::access::CXmlElement* Record(const CString& key,
                                            const loom::access::CXmlElement& at);

    // The element recorded under `key` last, or null.
    const loom::access::CXmlElement* Latest(const CString& key) const;

private:
    TvLoomEx::data::CQkMap<CString, const loom::access::CXmlElement*> latest_;
};

}  // namespace kasys::loading
