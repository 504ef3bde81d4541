/*
 * Lets a loader learn which element a repeated key replaces, keeping one borrowed pointer per key.
 */
#include "loading/ElementHistory.h"

#include <utility>

namespace kasys::loading {

const loom::access::CXmlElement* ElementHistory::Record(const CString& key,
                                                        const loom::access::CXmlElement& at) {
    // Exchanging through the found slot stores the new element and returns the old with one
    // look-up.
    if (const loom::access::CXmlElement** earlier = latest_.Find(key))
        return std::exchange(*earlier, &at);
    latest_.SetAt(key, &at);
    return nullptr;
}

const loom::access::CXmlElement* ElementHistory::Latest(const CString& key) const {
    const loom::access::CXmlElement* const* latest = latest_.Find(key);
    return latest ? *latest : nullptr;
}

}  // namespace kasys::loading
