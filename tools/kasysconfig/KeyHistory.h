#pragma once

// The keys a check has met so far in one table of a loader, with the element
// and value of the latest under each: what a repeated key replaces. Lines are
// worked out only for repeats, as telling an element's line takes a count
// through the text before it.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <optional>

#include "common/CQkMap.h"
#include "tools/kasysconfig/CheckedXmlFile.h"

namespace kasys::tool {

class KeyHistory {
public:
    struct Entry {
        int line = 0;
        CString value;
    };

    // The entry recorded earlier under `key`, if any; `key` then holds `at`
    // and `value`. The elements must outlive the history.
    std::optional<Entry> Record(const CString& key, const loom::access::CXmlElement& at,
                                const CString& value = CString());

    // Records `key` with `value` and warns at `row` when an earlier row of the
    // same key had another value, which the loader replaces. A repeat with the
    // same value loses nothing and is not reported.
    void RecordValue(CheckedXmlFile& file, const loom::access::CXmlElement& row, const CString& key,
                     const CString& value);

private:
    struct Latest {
        const loom::access::CXmlElement* element = nullptr;
        CString value;
    };

    TvLoomEx::data::CQkMap<CString, Latest> entries_;
};

}  // namespace kasys::tool
