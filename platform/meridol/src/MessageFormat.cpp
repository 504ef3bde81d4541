#include "MessageFormat.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace meridol::framework {

namespace {

// The argument that the placeholder at the start of `rest` stands for, or
// null when `rest` does not start with a placeholder that has one.
const char16_t* const* ArgumentFor(std::u16string_view rest,
                                   std::span<const char16_t* const> arguments) {
    if (rest.size() < 2 || rest[0] != u'%')
        return nullptr;
    const char16_t digit = rest[1];
    if (digit < u'1' || digit > u'2')
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(digit - u'1');
    return index < arguments.size() ? &arguments[index] : nullptr;
}

}  // namespace

CString SubstituteArguments(const char16_t* format, std::span<const char16_t* const> arguments) {
    const std::u16string_view text = format ? format : u"";
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const char16_t* const* argument = ArgumentFor(text.substr(i), arguments)) {
            if (*argument)
                result += *argument;
            i += 2;
        } else {
            result += text[i];
            ++i;
        }
    }
    return CString(std::move(result));
}

}  // namespace meridol::framework
