/*
 * Chooses, from a field's C++ type at compile time, how the field is filled from Json, turned back
 * into Json, and redirected after a copy. Enums and structs go through functions keyed by typeid,
 * scalars and glm types through small readers, and lists and optionals call the traits of their
 * element, so nested types resolve by recursion. Read returns nothing and reports trouble through
 * the DataContext. A reference is not resolved while it is read: it is queued on the context
 * together with the address of the field, so a field must stay where it is until the queued
 * references have been resolved.
 */
#pragma once
// How each kind of field value is read from data, written back, and remapped when a tree
// of objects is copied. Registered records and enums are looked up in the TypeRegistry.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/data/DataContext.h"
#include "engine/events/Hook.h"

namespace engine {

// Non-template halves, in FieldTraits.cpp.
namespace fields {
bool ReadBool(const Json& value, bool& out, DataContext& context);
void ReadInt(const Json& value, int& out, DataContext& context);
void ReadFloat(const Json& value, float& out, DataContext& context);
void ReadString(const Json& value, std::string& out, DataContext& context);
// out must point at count floats in a row; what is the expected shape in words, such as "[x, y]".
void ReadFloats(const Json& value, float* out, int count, DataContext& context, const char* what);
void ReadColor(const Json& value, glm::vec4& out, DataContext& context);
void ReadQuat(const Json& value, glm::quat& out, DataContext& context);
void ReadLayerMask(const Json& value, LayerMask& out, DataContext& context);
// Enums travel as int, so one function serves all of them and the type_info says which one is
// meant.
void ReadEnum(const Json& value, int& out, const std::type_info& type, DataContext& context);
Json WriteEnum(int value, const std::type_info& type);
Json WriteQuat(const glm::quat& value);
// The void pointer must point at an object of exactly the type that type names, since the compiler
// can no longer check it.
void ReadRecord(const std::type_info& type, void* out, const Json& value, DataContext& context);
Json WriteRecord(const std::type_info& type, const void* value);
void RemapRecord(const std::type_info& type, void* value, const ObjectMap& copies);
// "#id" or null; returns the id (empty for null), or reports a bad value.
bool ReadReferenceId(const Json& value, std::string& id, DataContext& context);
// The object itself, or the object a component sits on.
SceneObject* AsSceneObject(Object& object);
// How a reference is written back: "#" and the name of what it points at, or, while a
// ReferenceNaming is in place, what it says.
std::string ReferenceName(const Object* object);
Asset* LoadAsset(const Json& value, DataContext& context);
std::string AssetPath(const Asset* asset);
void ReadHook(const Json& value, Hook& hook, DataContext& context);
Json WriteHook(const Hook& hook);
void RemapHook(Hook& hook, const ObjectMap& copies);
// Null means there is no copy to switch to, and the Ref traits then keep the reference they have.
Object* Copied(const Object* original, const ObjectMap& copies);
}  // namespace fields

// Registered records (plain structs with registered fields).
template <typename T>
struct FieldTraits {
    static void Read(const Json& value, T& out, DataContext& context) {
        if constexpr (std::is_enum_v<T>) {
            // Starts from the current value, so the field keeps it if ReadEnum leaves raw
            // untouched. Enum values have to fit in an int, because they pass through one both
            // ways.
            int raw = static_cast<int>(out);
            fields::ReadEnum(value, raw, typeid(T), context);
            out = static_cast<T>(raw);
        } else {
            fields::ReadRecord(typeid(T), &out, value, context);
        }
    }
    static Json Write(const T& value) {
        if constexpr (std::is_enum_v<T>)
            return fields::WriteEnum(static_cast<int>(value), typeid(T));
        else
            return fields::WriteRecord(typeid(T), &value);
    }
    static void Remap(T& value, const ObjectMap& copies) {
        // An enum can hold no reference, but a record may hold some in its fields, so only records
        // are passed on.
        if constexpr (!std::is_enum_v<T>) fields::RemapRecord(typeid(T), &value, copies);
    }
};

// Base for types that Json can be built from directly and that hold no references; a
// specialization adds only its Read.
template <typename T>
struct PlainFieldTraits {
    static Json Write(const T& value) { return value; }
    static void Remap(T&, const ObjectMap&) {}
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
    static void Read(const Json& value, bool& out, DataContext& context) {
        fields::ReadBool(value, out, context);
    }
};
template <>
struct FieldTraits<int> : PlainFieldTraits<int> {
    static void Read(const Json& value, int& out, DataContext& context) {
        fields::ReadInt(value, out, context);
    }
};
template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
    static void Read(const Json& value, float& out, DataContext& context) {
        fields::ReadFloat(value, out, context);
    }
};
template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static void Read(const Json& value, std::string& out, DataContext& context) {
        fields::ReadString(value, out, context);
    }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const Json& value, V& out, DataContext& context) {
        // Four components are read as a colour, so every vec4 field takes whatever forms ReadColor
        // accepts. Smaller vectors are filled through a pointer to the first component, which
        // relies on glm keeping them side by side: for N = 3 the floats land in out[0] to out[2].
        if constexpr (N == 4)
            fields::ReadColor(value, out, context);
        else
            fields::ReadFloats(value, &out[0], N, context, N == 2 ? "[x, y]" : "[x, y, z]");
    }
    // Gives a plain array of N numbers, for a vec4 too, whatever form it was read from.
    static Json Write(const V& value) {
        Json array = Json::array();
        for (int i = 0; i < N; ++i)
            array.push_back(value[i]);
        return array;
    }
    static void Remap(V&, const ObjectMap&) {}
};

// A quaternion is not a glm::vec, so without this specialization it would fall to the primary
// template and be looked up as a registered record.
template <>
struct FieldTraits<glm::quat> {
    static void Read(const Json& value, glm::quat& out, DataContext& context) {
        fields::ReadQuat(value, out, context);
    }
    static Json Write(const glm::quat& value) { return fields::WriteQuat(value); }
    static void Remap(glm::quat&, const ObjectMap&) {}
};

template <>
struct FieldTraits<LayerMask> {
    static void Read(const Json& value, LayerMask& out, DataContext& context) {
        fields::ReadLayerMask(value, out, context);
    }
    // Goes out as the bare number, not through a helper as the quaternion does.
    static Json Write(const LayerMask& value) { return value.value; }
    static void Remap(LayerMask&, const ObjectMap&) {}
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& value, std::vector<T>& out, DataContext& context) {
        // Anything but a list leaves the old elements in place, while an empty list clears them.
        if (!value.is_array()) {
            context.Error("expected a list");
            return;
        }
        // Sized first: references read into the elements wait for the whole file.
        out.assign(value.size(), T{});
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Marks the element by its index while it is being read; for the third element both
            // strings are "2". The scope ends with each turn of the loop, before the next index is
            // entered.
            DataContext::Scope scope(context, std::to_string(i), std::to_string(i));
            FieldTraits<T>::Read(value[i], out[i], context);
        }
    }
    static Json Write(const std::vector<T>& value) {
        Json array = Json::array();
        for (const T& element : value)
            array.push_back(FieldTraits<T>::Write(element));
        return array;
    }
    static void Remap(std::vector<T>& value, const ObjectMap& copies) {
        for (T& element : value)
            FieldTraits<T>::Remap(element, copies);
    }
};

// A value that may be absent: null (or a missing key) is none.
template <typename T>
struct FieldTraits<std::optional<T>> {
    static void Read(const Json& value, std::optional<T>& out, DataContext& context) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        // Read needs an existing T to fill, so a fresh default one replaces any former value. If
        // Read then reports an error, the optional still holds a value.
        out.emplace();
        FieldTraits<T>::Read(value, *out, context);
    }
    static Json Write(const std::optional<T>& value) {
        return value ? FieldTraits<T>::Write(*value) : Json(nullptr);
    }
    static void Remap(std::optional<T>& value, const ObjectMap& copies) {
        if (value) FieldTraits<T>::Remap(*value, copies);
    }
};

// References to objects and components of the same file: "#id".
template <typename T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& value, Ref<T>& out, DataContext& context) {
        std::string id;
        // Cleared first, so a null, a bad value or an id that is never resolved leaves no
        // reference instead of the old one.
        out = nullptr;
        if (!fields::ReadReferenceId(value, id, context) || id.empty()) return;
        // The lambda keeps a reference to the field itself and may run long after Read has
        // returned. It returns false when the named object cannot supply a T, and the type name
        // passed along says what was wanted.
        context.DeferReference(id, Object::ReadableName(typeid(T)), [&out](Object& named) {
            // An id may name the object itself, a component on it, or the object a
            // component sits on, whichever the field wants.
            Object* wanted = [&named]() -> Object* {
                Object& candidate = named;
                if constexpr (std::is_same_v<T, Object>) {
                    return &candidate;
                } else if constexpr (std::is_same_v<T, SceneObject>) {
                    return fields::AsSceneObject(candidate);
                } else if constexpr (std::is_base_of_v<Component, T>) {
                    // A component field goes by way of the object even when the id names a
                    // component, so it receives whatever GetComponent finds there. An id that
                    // names a light can thus fill a field that wants another component on the same
                    // object.
                    if (auto* object = fields::AsSceneObject(candidate))
                        return object->GetComponent<T>();
                    return nullptr;
                } else {
                    return dynamic_cast<T*>(&candidate);
                }
            }();
            if (!wanted) return false;
            // No check is needed here, because each branch above yields either null or an object
            // already known to be a T.
            out = static_cast<T*>(wanted);
            return true;
        });
    }
    static Json Write(const Ref<T>& value) {
        return value ? Json("#" + fields::ReferenceName(value.get())) : Json(nullptr);
    }
    static void Remap(Ref<T>& value, const ObjectMap& copies) {
        // The map holds plain Objects, hence the cast back to T. If A was copied to B, a reference
        // to A becomes B; one with no copy is left alone.
        if (Object* copy = fields::Copied(value.get(), copies)) value = dynamic_cast<T*>(copy);
    }
};

// Settings assets, by resource path.
template <typename T>
requires std::is_base_of_v<Asset, T>
struct FieldTraits<T*> {
    static void Read(const Json& value, T*& out, DataContext& context) {
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        Asset* asset = fields::LoadAsset(value, context);
        // A failed load keeps the asset the field had, as does one of the wrong type below; only
        // an explicit null clears it.
        if (!asset) return;
        if (auto* typed = dynamic_cast<T*>(asset))
            out = typed;
        else
            context.Error("the asset is of another type");
    }
    static Json Write(T* const& value) {
        return value ? Json(fields::AssetPath(value)) : Json(nullptr);
    }
    // Assets are not part of an object tree, so a copy has nothing to redirect.
    static void Remap(T*&, const ObjectMap&) {}
};

template <>
struct FieldTraits<Hook> {
    static void Read(const Json& value, Hook& out, DataContext& context) {
        fields::ReadHook(value, out, context);
    }
    static Json Write(const Hook& value) { return fields::WriteHook(value); }
    // Unlike the other types handed to a helper for reading, a hook also needs its references
    // redirected.
    static void Remap(Hook& value, const ObjectMap& copies) { fields::RemapHook(value, copies); }
};

}  // namespace engine
