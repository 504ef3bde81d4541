#pragma once

namespace loom::access {

// The stored forms (see StoredText) of the last few names that this thread
// looked up. Loaders ask for the same few attribute names at every element of
// a file: a name that is found here, by its address and then by its code
// units, is not encoded again.
class RememberedNames {
public:
    // The stored form of `name` (null: the empty text), NUL-terminated and
    // valid until the thread's next call; null for a name too long to keep.
    static const char* StoredFormOf(const char16_t* name);
};

}  // namespace loom::access
