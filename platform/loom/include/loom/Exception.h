#pragma once

#include <atl/CString.h>

#include <exception>
#include <string>

#include "loom/Export.h"

namespace loom {

// The base library's exception: a message and an optional detail text.
// what() gives the message in UTF-8.
class LOOM_API Exception : public std::exception {
public:
    Exception(const char16_t* message, const char16_t* detail);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    // Defined in the library, so that its virtual table lives there and an
    // exception thrown by a plug-in outlives the plug-in's unloading.
    ~Exception() override;

    const CString& GetMessage() const noexcept { return message_; }
    // The detail text; empty when the thrower passed null.
    const CString& GetDetail() const noexcept { return detail_; }
    bool HasDetail() const noexcept { return hasDetail_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    CString message_;
    CString detail_;
    bool hasDetail_;
    std::string what_;
};

}  // namespace loom
