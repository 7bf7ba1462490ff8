#pragma once
// What a registered field holds, as a front end needs to know it to offer an editor for
// it: the kind of value, and for enums, references, assets and records the type behind
// it, for lists and optionals what each element holds. The registry works it out from the
// member's C++ type when the field is registered (see TypeRegistry::Builder::Field).
//
// A glm::vec4 is a colour: the file format reads every four-float field as one ("#rrggbb"
// or [r, g, b, a]), so there is no plain four-vector kind.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace engine {

class AudioClip;
class Hook;
struct EnumInfo;
struct TypeInfo;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Colour,     // glm::vec4, written "#rrggbb(aa)" or [r, g, b, a]
    Rotation,   // glm::quat, written as Euler degrees [x, y, z]
    LayerMask,  // written as a mask or a list of layers
    Enum,       // `type` is the enum; its names through enumInfo()
    Reference,  // Ref<T>: an object or component of the same scene; `type` is T
    Asset,      // a settings asset by resource path; `type` is the asset's class
    Sound,      // an AudioClip by path under assets/Sounds
    Hook,       // listeners: target, method, argument
    List,       // std::vector; `element` says what each holds
    Optional,   // std::optional; `element` says what it holds when present
    Record,     // a registered plain struct; its fields through record()
};

// The kind's name as a front end shows it ("colour", "reference").
std::string_view FieldKindName(FieldKind kind);

struct FieldType {
    FieldKind kind = FieldKind::Record;
    std::type_index type = typeid(void);
    std::shared_ptr<const FieldType> element;
    const std::type_info* typeInfo = &typeid(void);  // the same type, for its readable name

    static FieldType Of(FieldKind kind, const std::type_info& type,
                        std::shared_ptr<const FieldType> element = nullptr) {
        return {kind, type, std::move(element), &type};
    }

    // Enum: its registered names (none when the enum was never registered).
    const EnumInfo* enumInfo() const;
    // Record: its registered fields (none when the record was never registered).
    const TypeInfo* record() const;
    // Reference and Asset: the readable name of the type referred to ("GridPoint").
    std::string referredName() const;
    // Whether a front end can offer an editor for every value of this type: enums and
    // records registered, elements editable in turn.
    bool editable() const;
    // "list of reference to GridPoint", for messages and tests.
    std::string Describe() const;
};

template <typename V>
struct FieldTypeOf {
    static FieldType Get() {
        if constexpr (std::is_same_v<V, bool>)
            return FieldType::Of(FieldKind::Bool, typeid(V));
        else if constexpr (std::is_same_v<V, int>)
            return FieldType::Of(FieldKind::Int, typeid(V));
        else if constexpr (std::is_same_v<V, float>)
            return FieldType::Of(FieldKind::Float, typeid(V));
        else if constexpr (std::is_same_v<V, std::string>)
            return FieldType::Of(FieldKind::String, typeid(V));
        else if constexpr (std::is_same_v<V, glm::vec2>)
            return FieldType::Of(FieldKind::Vec2, typeid(V));
        else if constexpr (std::is_same_v<V, glm::vec3>)
            return FieldType::Of(FieldKind::Vec3, typeid(V));
        else if constexpr (std::is_same_v<V, glm::vec4>)
            return FieldType::Of(FieldKind::Colour, typeid(V));
        else if constexpr (std::is_same_v<V, glm::quat>)
            return FieldType::Of(FieldKind::Rotation, typeid(V));
        else if constexpr (std::is_same_v<V, LayerMask>)
            return FieldType::Of(FieldKind::LayerMask, typeid(V));
        else if constexpr (std::is_same_v<V, AudioClip>)
            return FieldType::Of(FieldKind::Sound, typeid(V));
        else if constexpr (std::is_same_v<V, Hook>)
            return FieldType::Of(FieldKind::Hook, typeid(V));
        else if constexpr (std::is_enum_v<V>)
            return FieldType::Of(FieldKind::Enum, typeid(V));
        else if constexpr (std::is_pointer_v<V>)
            return FieldType::Of(FieldKind::Asset, typeid(std::remove_pointer_t<V>));
        else
            return FieldType::Of(FieldKind::Record, typeid(V));
    }
};

template <typename T>
struct FieldTypeOf<Ref<T>> {
    static FieldType Get() { return FieldType::Of(FieldKind::Reference, typeid(T)); }
};

template <typename T>
struct FieldTypeOf<std::vector<T>> {
    static FieldType Get() {
        return FieldType::Of(FieldKind::List, typeid(std::vector<T>),
                             std::make_shared<const FieldType>(FieldTypeOf<T>::Get()));
    }
};

template <typename T>
struct FieldTypeOf<std::optional<T>> {
    static FieldType Get() {
        return FieldType::Of(FieldKind::Optional, typeid(std::optional<T>),
                             std::make_shared<const FieldType>(FieldTypeOf<T>::Get()));
    }
};

}  // namespace engine
