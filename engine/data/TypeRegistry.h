#pragma once
// The one description of each type's authored fields. Components, settings assets and
// the plain records inside them register their fields by member pointer (or getter and
// setter); the loader, the copier behind Instantiate, the saver and the data tools all
// read this and nothing else lists fields again. Defaults are whatever the C++ member
// initialisers say.
//
//     TypeRegistry::RegisterComponent<GridObject>("GridObject")
//         .Field("gridId", &GridObject::gridId)
//         .Field("dragCooldown", &GridObject::dragCooldown);
//     TypeRegistry::RegisterComponent<Grid>("Grid").ActsWhileEditing()...
//     TypeRegistry::RegisterComponent<LevelXRandomizer>("LevelXRandomizer").CreationOrder(-100);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/data/DataContext.h"
#include "engine/data/FieldType.h"
#include "engine/data/JsonDocument.h"

namespace engine {

class Asset;
class Component;

struct FieldInfo {
    std::string name;
    FieldType type;  // what it holds, for front ends that edit it
    std::function<void(void* owner, const Json& value, DataContext& context)> read;
    std::function<Json(const void* owner)> write;
    std::function<void(const void* from, void* to, const ObjectMap& copies)> copy;
    std::function<void(void* owner)> nameReference;  // Ref fields: tells the Ref its name
};

enum class TypeKind { Component, Asset, Record };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;  // its own, without the bases'
    struct Base {
        const TypeInfo* info;
        void* (*upcast)(void*);
    };
    std::vector<Base> bases;
    int creationOrder = 0;  // components only: see Builder::CreationOrder
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    // The registered type's own pointer (as void*) inside a component or asset of it.
    void* (*fromComponent)(Component&) = nullptr;
    void* (*fromAsset)(Asset&) = nullptr;

    // Every field, the bases' first, with the owner pointer each field expects.
    void ForEachField(void* owner, const std::function<void(const FieldInfo&, void*)>& visit) const;
    void ForEachField(const void* owner,
                      const std::function<void(const FieldInfo&, const void*)>& visit) const;
    const FieldInfo* FindField(std::string_view fieldName, void* owner, void*& fieldOwner) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view valueName) const;
};

template <typename T>
struct FieldTraits;

class TypeRegistry {
  public:
    template <typename T>
    class Builder {
      public:
        explicit Builder(TypeInfo& info) : info_(info) {}
        template <typename V>
        Builder& Field(std::string name, V T::*member) {
            FieldInfo field;
            field.name = std::move(name);
            field.type = FieldTypeOf<V>::Get();
            field.read = [member](void* owner, const Json& value, DataContext& context) {
                FieldTraits<V>::Read(value, static_cast<T*>(owner)->*member, context);
            };
            field.write = [member](const void* owner) {
                return FieldTraits<V>::Write(static_cast<const T*>(owner)->*member);
            };
            field.copy = [member](const void* from, void* to, const ObjectMap& copies) {
                V& target = static_cast<T*>(to)->*member;
                target = static_cast<const T*>(from)->*member;
                FieldTraits<V>::Remap(target, copies);
            };
            if constexpr (requires(V & v) { v.SetFieldName(""); }) {
                const char* fieldName = StoreName(field.name);
                field.nameReference = [member, fieldName](void* owner) {
                    (static_cast<T*>(owner)->*member).SetFieldName(fieldName);
                };
            }
            info_.fields.push_back(std::move(field));
            return *this;
        }
        // A field behind a getter and a setter, for types that must hear of every change.
        template <typename V, typename Get, typename Set>
        Builder& Property(std::string name, Get (T::*getter)() const, void (T::*setter)(Set)) {
            FieldInfo field;
            field.name = std::move(name);
            field.type = FieldTypeOf<V>::Get();
            field.read = [getter, setter](void* owner, const Json& value, DataContext& context) {
                T& object = *static_cast<T*>(owner);
                V read = (object.*getter)();
                FieldTraits<V>::Read(value, read, context);
                (object.*setter)(read);
            };
            field.write = [getter](const void* owner) {
                return FieldTraits<V>::Write((static_cast<const T*>(owner)->*getter)());
            };
            field.copy = [getter, setter](const void* from, void* to, const ObjectMap&) {
                (static_cast<T*>(to)->*setter)((static_cast<const T*>(from)->*getter)());
            };
            info_.fields.push_back(std::move(field));
            return *this;
        }
        // A component type that also acts while a scene is edited: its EditorUpdate runs
        // on every editor update (see World::Frame on edit mode).
        Builder& ActsWhileEditing() {
            DeclareActsWhileEditing(typeid(T));
            return *this;
        }
        // Within one load (a scene load, an Instantiate of a tree), components of a type
        // with a lower order get their Awake and OnEnable first; a type without one is 0.
        Builder& CreationOrder(int order) {
            info_.creationOrder = order;
            SetCreationOrderOf(info_.type, order);
            return *this;
        }
        // The fields of a registered base class are read and copied too.
        template <typename B>
        Builder& Base() {
            const TypeInfo* base = Find(typeid(B));
            if (base)
                info_.bases.push_back({base, [](void* derived) -> void* {
                                           return static_cast<B*>(static_cast<T*>(derived));
                                       }});
            return *this;
        }

      private:
        TypeInfo& info_;
    };

    template <typename T>
    static Builder<T> RegisterComponent(std::string name) {
        TypeInfo& info = Add(std::move(name), TypeKind::Component, typeid(T));
        info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        info.fromComponent = [](Component& component) -> void* {
            return static_cast<T*>(&component);
        };
        return Builder<T>(info);
    }
    template <typename T>
    static Builder<T> RegisterAsset(std::string name) {
        TypeInfo& info = Add(std::move(name), TypeKind::Asset, typeid(T));
        info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
        info.fromAsset = [](Asset& asset) -> void* { return static_cast<T*>(&asset); };
        return Builder<T>(info);
    }
    template <typename T>
    static Builder<T> RegisterRecord(std::string name) {
        return Builder<T>(Add(std::move(name), TypeKind::Record, typeid(T)));
    }
    template <typename E>
    static void RegisterEnum(std::string name,
                             std::initializer_list<std::pair<const char*, E>> values) {
        EnumInfo info{std::move(name), {}};
        for (const auto& [valueName, value] : values)
            info.values.emplace_back(valueName, static_cast<int>(value));
        AddEnum(typeid(E), std::move(info));
    }

    // An enumeration whose names are only known at run time.
    static void AddEnumValues(std::type_index type, EnumInfo info) {
        AddEnum(type, std::move(info));
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);
    static std::vector<const TypeInfo*> All();

    // Reads the fields of a JSON object into a registered value; unknown fields are
    // errors. `skip` names keys that the caller reads itself.
    static void ReadFields(const TypeInfo& info, void* owner, const Json& object,
                           DataContext& context, std::initializer_list<std::string_view> skip = {});
    static Json WriteFields(const TypeInfo& info, const void* owner);
    static void CopyFields(const TypeInfo& info, const void* from, void* to,
                           const ObjectMap& copies);
    static void NameReferences(const TypeInfo& info, void* owner);

  private:
    static TypeInfo& Add(std::string name, TypeKind kind, std::type_index type);
    static void AddEnum(std::type_index type, EnumInfo info);
    static void SetCreationOrderOf(std::type_index type, int order);
    static const char* StoreName(const std::string& name);
    static void DeclareActsWhileEditing(std::type_index type);
};

}  // namespace engine

#include "engine/data/FieldTraits.h"
