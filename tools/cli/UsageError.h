#pragma once

#include <stdexcept>

namespace kasys::cli {

// A wrong use of the command line: the program prints the message and the
// usage of the command concerned on standard error and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kasys::cli
