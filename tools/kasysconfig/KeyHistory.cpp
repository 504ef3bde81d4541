#include "tools/kasysconfig/KeyHistory.h"

#include <utility>

#include "tools/kasysconfig/CheckMessages.h"

namespace kasys::tool {

std::optional<KeyHistory::Entry> KeyHistory::Record(const CString& key,
                                                    const loom::access::CXmlElement& at,
                                                    const CString& value) {
    Entry latest{at.GetSourceLine(), value};
    if (Entry* earlier = entries_.Find(key)) {
        std::optional<Entry> replaced = std::move(*earlier);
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
