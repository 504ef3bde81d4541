#pragma once

#include <atl/CString.h>

#include <stdexcept>

#include "meridol/Export.h"

namespace meridol::framework {

// The framework's exception type.
class MERIDOL_API MeridolException : public std::runtime_error {
public:
    explicit MeridolException(const CString& message)
        : std::runtime_error(message.ToUtf8()), message_(message) {}
    MeridolException(const MeridolException&) = default;
    MeridolException& operator=(const MeridolException&) = default;
    // Defined in the library, which so holds the virtual table.
    ~MeridolException() override;
    const CString& message() const noexcept { return message_; }

private:
    CString message_;
};

}  // namespace meridol::framework
