/*
 * Keeps the last eight short names of a thread with their encoded forms in a ring, and returns the
 * kept form on a repeat. Each thread has its own ring, so no lock is needed.
 */
#include "RememberedNames.h"

#include <cstddef>
#include <string_view>

#include "StoredText.h"

namespace loom::access {
namespace {

constexpr std::size_t kLongestName = 32;  // code units
constexpr std::size_t kKept = 8;

// Plain data, so that a thread's names need no destruction.
struct RememberedName {
    const char16_t* address = nullptr;
    char16_t units[kLongestName + 1] = {};
    // One UTF-16 unit encodes to at most 3 bytes (a surrogate pair to 4 for its two), so 32 units
    // need 96 and the NUL.
    char stored[kLongestName * 3 + 1] = {};
};

struct ThreadNames {
    RememberedName names[kKept];
    std::size_t next = 0;  // the one to replace next
};

thread_local ThreadNames threadNames;

bool SameUnits(const char16_t* name, const char16_t* kept) {
    for (;; ++name, ++kept) {
        if (*name != *kept)
            return false;
        if (*kept == u'\0')
            return true;
    }
}

// The length of `name`, or kLongestName + 1 for a longer one.
std::size_t ShortLength(const char16_t* name) {
    std::size_t length = 0;
    while (length <= kLongestName && name[length] != u'\0')
        ++length;
    return length;
}

}  // namespace

const char* RememberedNames::StoredFormOf(const char16_t* name) {
    if (!name)
        return "";
    ThreadNames& names = threadNames;
    for (const RememberedName& kept : names.names) {
        // An address may be reused for other text, so the units must match as well.
        if (kept.address == name && SameUnits(name, kept.units))
            return kept.stored;
    }
    const std::size_t length = ShortLength(name);
    if (length > kLongestName)
        return nullptr;
    RememberedName& slot = names.names[names.next];
    // After slot 7 comes slot 0, the oldest.
    names.next = (names.next + 1) % kKept;
    slot.address = name;
    std::char_traits<char16_t>::copy(slot.units, name, length + 1);
    *StoredText::EncodeTo(std::u16string_view(name, length), slot.stored) = '\0';
    return slot.stored;
}

}  // namespace loom::access
