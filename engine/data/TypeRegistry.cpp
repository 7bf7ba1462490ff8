/*
 * Keeps one process-wide table of type and enum descriptions, and uses it to read, write and copy
 * objects field by field. Registration goes through Add, which gives the builder a TypeInfo to
 * fill with field closures; lookups later return pointers to those same records. The field
 * functions start from a void pointer and must convert it at each step into a base. A base has to
 * be registered before a type that names it, because the builder looks it up at that moment and
 * adds nothing if it is absent.
 */
#include "engine/data/TypeRegistry.h"

#include <fmt/format.h>

#include <deque>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/NameSuggestion.h"

namespace engine {
namespace {

struct Registry {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
    // A deque here too: a growing vector would move short strings, and the c_str pointers already
    // handed out would dangle.
    std::deque<std::string> names;  // field names that Refs point at
};

// Built on first use, so registration that runs during static initialisation of another source
// file still finds it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// With multiple inheritance a base part can start at a different address from the whole object, so
// each level of the recursion passes on a converted pointer. A field closure casts it straight
// back to its own class and would touch the wrong memory otherwise.
void TypeInfo::ForEachField(void* owner,
                            const std::function<void(const FieldInfo&, void*)>& visit) const {
    for (const Base& base : bases)
        base.info->ForEachField(base.upcast(owner), visit);
    for (const FieldInfo& field : fields)
        visit(field, owner);
}

void TypeInfo::ForEachField(const void* owner,
                            const std::function<void(const FieldInfo&, const void*)>& visit) const {
    // upcast takes only a mutable pointer; the const is removed just for the address conversion
    // and put back before the recursion.
    for (const Base& base : bases)
        base.info->ForEachField(static_cast<const void*>(base.upcast(const_cast<void*>(owner))),
                                visit);
    for (const FieldInfo& field : fields)
        visit(field, owner);
}

// The type's own fields are searched before the bases, so a field that repeats a base's name hides
// it. fieldOwner is written only on success and is the pointer to pass to the field's closures;
// for an inherited field it may differ from owner.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, void* owner,
                                     void*& fieldOwner) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            fieldOwner = owner;
            return &field;
        }
    }
    for (const Base& base : bases)
        if (const FieldInfo* found =
                base.info->FindField(fieldName, base.upcast(owner), fieldOwner))
            return found;
    return nullptr;
}

// When names share a number the first listed wins: with {"A", 1}, {"B", 1} the value 1 gives "A".
// The result points into values, and is null for an unlisted number.
const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [name, number] : values)
        if (number == value) return &name;
    return nullptr;
}

const int* EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [name, number] : values)
        if (name == valueName) return &number;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, TypeKind kind, std::type_index type) {
    Registry& registry = TheRegistry();
    // Registering again (every registration function may run more than once) starts over.
    if (auto found = registry.byType.find(type); found != registry.byType.end()) {
        // The record is emptied and reused, not replaced, so pointers held by callers and by
        // derived types' bases stay valid. Its name and kind remain those of the first
        // registration.
        TypeInfo& info = *found->second;
        info.fields.clear();
        info.bases.clear();
        // The order was also passed to the World, so resetting the field alone would leave the old
        // order in force there.
        if (info.creationOrder != 0) SetCreationOrderOf(type, 0);
        info.creationOrder = 0;
        return info;
    }
    TypeInfo& info = registry.types.emplace_back();
    info.name = std::move(name);
    info.kind = kind;
    info.type = type;
    registry.byName[info.name] = &info;
    registry.byType.emplace(type, &info);
    return info;
}

// A second registration replaces the whole entry, so pointers obtained from the old one's NameOf
// or ValueOf must not be kept across it.
void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    TheRegistry().enums[type] = std::move(info);
}

void TypeRegistry::SetCreationOrderOf(std::type_index type, int order) {
    World::Get().SetCreationOrder(type, order);
}

const char* TypeRegistry::StoreName(const std::string& name) {
    return TheRegistry().names.emplace_back(name).c_str();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = TheRegistry().byName;
    auto found = byName.find(std::string(name));
    return found == byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = TheRegistry().byType;
    auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    auto& enums = TheRegistry().enums;
    auto found = enums.find(type);
    return found == enums.end() ? nullptr : &found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const TypeInfo& info : TheRegistry().types)
        all.push_back(&info);
    return all;
}

// The loop follows the JSON keys, not the registered fields, so a field that the object leaves out
// keeps the value it already had.
void TypeRegistry::ReadFields(const TypeInfo& info, void* owner, const Json& object,
                              DataContext& context, std::initializer_list<std::string_view> skip) {
    for (const auto& [key, value] : object.items()) {
        bool skipped = false;
        for (std::string_view name : skip)
            skipped = skipped || key == name;
        if (skipped) continue;
        DataContext::Scope scope(context, key, key);
        void* fieldOwner = nullptr;
        const FieldInfo* field = info.FindField(key, owner, fieldOwner);
        if (!field) {
            std::vector<std::string> names;
            info.ForEachField(
                static_cast<const void*>(owner),
                [&names](const FieldInfo& known, const void*) { names.push_back(known.name); });
            context.Error(fmt::format("{} has no field '{}'{}", info.name, key,
                                      NameSuggestion::For(key, names)));
            continue;
        }
        field->read(fieldOwner, value, context);
    }
}

Json TypeRegistry::WriteFields(const TypeInfo& info, const void* owner) {
    Json object = Json::object();
    info.ForEachField(owner, [&object](const FieldInfo& field, const void* fieldOwner) {
        // If a base and a derived type share a field name, the base's value is written first and
        // then overwritten, which agrees with the field FindField picks when reading.
        object[field.name] = field.write(fieldOwner);
    });
    return object;
}

// Recurses by itself because ForEachField carries a single owner, while here source and target
// must be upcast in step.
void TypeRegistry::CopyFields(const TypeInfo& info, const void* from, void* to,
                              const ObjectMap& copies) {
    // Bases first, then the type's own fields, each with its own upcast owners.
    for (const TypeInfo::Base& base : info.bases)
        CopyFields(*base.info, base.upcast(const_cast<void*>(from)), base.upcast(to), copies);
    for (const FieldInfo& field : info.fields)
        field.copy(from, to, copies);
}

void TypeRegistry::NameReferences(const TypeInfo& info, void* owner) {
    info.ForEachField(owner, [](const FieldInfo& field, void* fieldOwner) {
        // Only fields whose type has SetFieldName get this function; calling an empty
        // std::function would throw.
        if (field.nameReference) field.nameReference(fieldOwner);
    });
}

void TypeRegistry::DeclareActsWhileEditing(std::type_index type) {
    Component::DeclareActsWhileEditing(type);
}

}  // namespace engine
