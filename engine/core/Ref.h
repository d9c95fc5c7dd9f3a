#pragma once
// Weak handle to an engine object. Tests false once the object is destroyed; never keeps it alive.
#include <compare>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p), _id(p ? static_cast<const Object*>(p)->GetId() : ObjectId{}) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return Object::IsAlive(_id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId GetId() const { return _id; }

    // Identity comparison: two handles to the same object are equal, alive or not.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return _id == o.GetId();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* _ptr = nullptr;
    ObjectId _id;
};

// Casts a handle; empty when the object is gone or not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
