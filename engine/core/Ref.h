#pragma once
// Ref<T>: a weak, generation-checked reference to a scene object or component.
// A destroyed object reads as absent; using an absent Ref throws MissingReference,
// naming the field when the Ref has one.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"

namespace engine {

[[noreturn]] void ThrowMissingReference(const char* field, const std::type_info& type);

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : handle_(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
    Ref(T& object) : Ref(&object) {}
    // Copies take the other's target, never its field name: a field keeps its own name.
    Ref(const Ref& other) : handle_(other.handle_) {}
    Ref& operator=(const Ref& other) {
        handle_ = other.handle_;
        return *this;
    }
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    explicit operator bool() const { return get() != nullptr; }

    // The object, or MissingReference when it is absent.
    T& Require() const {
        T* object = get();
        if (!object) ThrowMissingReference(field_, typeid(T));
        return *object;
    }

    // Names the field that holds this reference, for the error when it is used absent.
    void SetFieldName(const char* field) { field_ = field; }
    const char* fieldName() const { return field_; }
    ObjectHandle handle() const { return handle_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  private:
    ObjectHandle handle_;
    const char* field_ = nullptr;
};

}  // namespace engine
