#include "engine/data/FieldType.h"

#include "engine/core/Object.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Colour:
            return "colour";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::LayerMask:
            return "layer mask";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Reference:
            return "reference";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Sound:
            return "sound";
        case FieldKind::Hook:
            return "hook";
        case FieldKind::List:
            return "list";
        case FieldKind::Optional:
            return "optional";
        case FieldKind::Record:
            return "record";
    }
    return "?";
}

const EnumInfo* FieldType::enumInfo() const {
    return kind == FieldKind::Enum ? TypeRegistry::FindEnum(type) : nullptr;
}

const TypeInfo* FieldType::record() const {
    if (kind != FieldKind::Record) return nullptr;
    const TypeInfo* info = TypeRegistry::Find(type);
    return info && info->kind == TypeKind::Record ? info : nullptr;
}

std::string FieldType::referredName() const {
    if (kind != FieldKind::Reference && kind != FieldKind::Asset) return {};
    if (const TypeInfo* info = TypeRegistry::Find(type)) return info->name;
    return Object::ReadableName(*typeInfo);
}

bool FieldType::editable() const {
    switch (kind) {
        case FieldKind::Enum:
            return enumInfo() && !enumInfo()->values.empty();
        case FieldKind::Record: {
            const TypeInfo* info = record();
            if (!info) return false;
            bool all = true;
            info->ForEachField(
                static_cast<const void*>(nullptr),
                [&](const FieldInfo& field, const void*) { all = all && field.type.editable(); });
            return all;
        }
        case FieldKind::List:
        case FieldKind::Optional:
            return element && element->editable();
        default:
            return true;
    }
}

std::string FieldType::Describe() const {
    std::string text(FieldKindName(kind));
    switch (kind) {
        case FieldKind::Enum:
            return text + " " + (enumInfo() ? enumInfo()->name : Object::ReadableName(*typeInfo));
        case FieldKind::Record:
            return text + " " + (record() ? record()->name : Object::ReadableName(*typeInfo));
        case FieldKind::Reference:
        case FieldKind::Asset:
            return text + " to " + referredName();
        case FieldKind::List:
        case FieldKind::Optional:
            return text + " of " + (element ? element->Describe() : std::string("?"));
        default:
            return text;
    }
}

}  // namespace engine
