#pragma once

#include <string>

#include "loom/Export.h"

namespace loom::access {

// An attribute name put once in the form the document keeps names, for a walk
// that looks it up at many elements (CXmlElementView): the look-ups compare
// the document's names with it byte for byte and convert nothing.
class LOOM_API CXmlAttrName {
public:
    // `name` (null: the empty name) as a caller gives it to GetAttrValue.
    explicit CXmlAttrName(const char16_t* name);

    const char* Stored() const { return stored_.c_str(); }
    // Whether `name`, a name as the document keeps it, is this one.
    bool Names(const char* name) const {
        for (const char byte : stored_) {
            if (*name++ != byte)
                return false;
        }
        return *name == '\0';
    }

private:
    std::string stored_;
};

}  // namespace loom::access
