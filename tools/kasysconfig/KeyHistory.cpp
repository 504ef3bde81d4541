/*
 * Remembers, for each key, the element and value recorded last, so that a repeat can be reported
 * with the line of the one it replaces. Elements are held by pointer and must outlive the history.
 */
#include "tools/kasysconfig/KeyHistory.h"

#include <utility>

#include "tools/kasysconfig/CheckMessages.h"

namespace kasys::tool {

std::optional<KeyHistory::Entry> KeyHistory::Record(const CString& key,
                                                    const loom::access::CXmlElement& at,
                                                    const CString& value) {
    Latest latest{&at, value};
    if (Latest* earlier = entries_.Find(key)) {
        Entry replaced{earlier->element->GetSourceLine(), std::move(earlier->value)};
        *earlier = std::move(latest);
        return replaced;
    }
    entries_.SetAt(key, std::move(latest));
    return std::nullopt;
}

void KeyHistory::RecordValue(CheckedXmlFile& file, const loom::access::CXmlElement& row,
                             const CString& key, const CString& value) {
    const std::optional<Entry> earlier = Record(key, row, value);
    if (earlier && earlier->value != value)
        file.Warn(row, ReplacedValueMessage(key, earlier->line));
}

}  // namespace kasys::tool
