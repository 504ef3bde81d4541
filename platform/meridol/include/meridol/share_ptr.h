#pragma once

// loom::share_ptr<T>: the in-house intrusive reference-counted pointer used at
// the host boundary. T derives (possibly virtually) from IObject, whose count it
// changes by interlocked increment and decrement.

#include <cstddef>
#include <utility>

#include "meridol/IObject.h"

namespace loom {

template <class T>
class share_ptr {
public:
    share_ptr() noexcept = default;
    share_ptr(std::nullptr_t) noexcept {}  // NOLINT

    // Takes a plain pointer: marks the object as owned by reference counting and
    // adds the first (or a further) reference.
    explicit share_ptr(T* object) : object_(object), counted_(object) {
        if (counted_) {
            counted_->MarkOwnedByReferences();
            counted_->AddReference();
        }
    }

    share_ptr(const share_ptr& other) noexcept : object_(other.object_), counted_(other.counted_) {
        if (counted_) counted_->AddReference();
    }
    share_ptr(share_ptr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)),
          counted_(std::exchange(other.counted_, nullptr)) {}

    template <class U>
    share_ptr(const share_ptr<U>& other) noexcept  // NOLINT: converts like a plain pointer
        : object_(other.get()), counted_(other.counted()) {
        if (counted_) counted_->AddReference();
    }

    ~share_ptr() { release(); }

    share_ptr& operator=(share_ptr other) noexcept {
        swap(other);
        return *this;
    }

    void swap(share_ptr& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(counted_, other.counted_);
    }

    // Drops this reference; the last reference of an owned object destroys it.
    void release() noexcept {
        meridol::framework::IObject* counted = std::exchange(counted_, nullptr);
        object_ = nullptr;
        if (counted && counted->ReleaseReference() == 0 && counted->IsOwnedByReferences()) {
            delete counted;
        }
    }
    void reset() noexcept { release(); }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    // The IObject part whose count this pointer holds.
    meridol::framework::IObject* counted() const noexcept { return counted_; }

    // A reference to the same object as U, or an empty pointer when the object
    // is not a U (checked against its run-time type).
    template <class U>
    share_ptr<U> dynamicCast() const {
        share_ptr<U> result;
        if (U* cast = dynamic_cast<U*>(object_)) result.adopt(cast, counted_);
        return result;
    }

    // Internal: shares an existing count (used by conversions).
    void adopt(T* object, meridol::framework::IObject* counted) noexcept {
        release();
        object_ = object;
        counted_ = counted;
        if (counted_) counted_->AddReference();
    }

private:
    T* object_ = nullptr;
    meridol::framework::IObject* counted_ = nullptr;
};

}  // namespace loom
