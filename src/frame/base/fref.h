// FRef<T>: a counted reference to an object that keeps its own count (retain and release), held for
// the holder's life and given up by release.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

// Taking a reference is always explicit: adopt takes over one the caller already owns (a new object,
// a create or copy function's answer), retain adds one of its own. Copies retain, moves hand over.
// Retain and release follow the object's own rules about threads.
template <class T>
class FRef {
public:
    FRef() = default;
    FRef(std::nullptr_t) {}
    ~FRef() { reset(); }

    static FRef adopt(T* object) { return FRef(object); }
    static FRef retain(T* object)
    {
        if (object)
            object->retain();
        return FRef(object);
    }

    FRef(const FRef& other) : object_(other.object_)
    {
        if (object_)
            object_->retain();
    }
    FRef(FRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    FRef(const FRef<U>& other) : object_(other.get())
    {
        if (object_)
            object_->retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    FRef(FRef<U>&& other) noexcept : object_(other.release())
    {
    }

    FRef& operator=(FRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Lets go of the reference (the object may be deleted) and holds nothing.
    void reset()
    {
        T* object = object_;
        object_ = nullptr; // cleared first: a release that comes back here finds nothing to release
        if (object)
            object->release();
    }
    // Hands the reference to the caller, who now owns it, and holds nothing.
    [[nodiscard]] T* release()
    {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    explicit FRef(T* object) : object_(object) {}
    T* object_ = nullptr;
};

template <class T, class U>
bool operator==(const FRef<T>& a, const FRef<U>& b)
{
    return a.get() == b.get();
}

// The same as FRef<T>::adopt and FRef<T>::retain with T taken from the pointer.
template <class T>
FRef<T> fAdopt(T* object)
{
    return FRef<T>::adopt(object);
}

template <class T>
FRef<T> fRetain(T* object)
{
    return FRef<T>::retain(object);
}
