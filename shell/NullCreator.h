#pragma once

#include <atl/CString.h>

namespace meridol::framework {

// Loading policy of ObjectCreator for classes outside this library: loads
// nothing.
class NullCreator {
public:
    template <class Product>
    static Product* load(const CString& /*path*/, const CString& /*dllName*/,
                         const CString& /*key*/) {
        return nullptr;
    }
};

}  // namespace meridol::framework
