#pragma once

// A value that a loaded object makes from what it kept, the first time a
// query asks for it instead of at load: once, also when several threads ask
// first at the same time, and every later call gets the same object.

#include <memory>
#include <mutex>

namespace kasys::loading {

template <class T>
class MadeOnFirstUse {
public:
    // The value; the first call makes it with make() (returning
    // std::unique_ptr<T>) while concurrent first calls wait for it.
    template <class Make>
    T& Get(Make&& make) const {
        std::call_once(once_, [&] { value_ = make(); });
        return *value_;
    }

private:
    mutable std::once_flag once_;
    mutable std::unique_ptr<T> value_;
};

}  // namespace kasys::loading
