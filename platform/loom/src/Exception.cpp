/*
 * Keeps an exception's texts, whether a detail was given, and a UTF-8 message.
 */
#include "loom/Exception.h"

namespace loom {

Exception::Exception(const char16_t* message, const char16_t* detail)
    : message_(message), detail_(detail), hasDetail_(detail != nullptr), what_(message_.ToUtf8()) {}

Exception::~Exception() = default;

}  // namespace loom
