#pragma once

#include <atl/CString.h>

#include <memory>
#include <string_view>

#include "loom/Export.h"

namespace loom::access {

// The texts of names of XMDX documents, which are stored as code page 936
// (GBK) bytes; each distinct name is decoded once, as documents repeat the
// same few names many times.
class LOOM_API CXmdxNameTexts {
public:
    // Throws loom::Exception when the C library has no GBK conversion.
    CXmdxNameTexts();
    ~CXmdxNameTexts();
    CXmdxNameTexts(const CXmdxNameTexts&) = delete;
    CXmdxNameTexts& operator=(const CXmdxNameTexts&) = delete;

    // The text of the name `gbk`; null when its bytes are not GBK. It lives
    // as long as this object.
    const CString* Of(std::string_view gbk);

private:
    struct Names;
    std::unique_ptr<Names> names_;
};

}  // namespace loom::access
