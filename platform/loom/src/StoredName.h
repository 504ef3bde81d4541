#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "StoredText.h"

namespace loom::access {

// A name that a caller looks up, in the form the document keeps names (see
// StoredText), to be compared byte for byte with the document's names. Short
// names are converted on the stack, so a look-up costs no heap block.
class StoredName {
public:
    explicit StoredName(std::u16string_view name) {
        if (name.size() <= kShortName) {
            *StoredText::EncodeTo(name, buffer_) = '\0';
            text_ = buffer_;
        } else {
            long_ = StoredText::Encode(name);
            text_ = long_.c_str();
        }
    }
    StoredName(const StoredName&) = delete;
    StoredName& operator=(const StoredName&) = delete;

    const char* c_str() const { return text_; }

private:
    static constexpr std::size_t kShortName = 32;  // code units

    char buffer_[kShortName * 3 + 1];
    std::string long_;
    const char* text_;
};

}  // namespace loom::access
