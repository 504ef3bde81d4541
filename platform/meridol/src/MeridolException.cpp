/*
 * Defines the exception's destructor out of line, with the default behaviour.
 */
#include "meridol/MeridolException.h"

namespace meridol::framework {

MeridolException::~MeridolException() = default;

}  // namespace meridol::framework
