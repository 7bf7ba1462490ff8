/*
 * Converts field values between JSON and C++: readers check the shape of a value and report a
 * mismatch to the DataContext instead of throwing, and writers produce the matching JSON.
 * Enumerations and records are handled through their type_info, with the TypeRegistry supplying
 * names and fields. References are read as ids, and the remap functions redirect them to the
 * copies when an object tree is duplicated. Hooks combine these parts, since a listener holds a
 * target reference, a method name and an optional argument.
 */
#include "engine/data/FieldTraits.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ReferenceNaming.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace engine::fields {

bool ReadBool(const Json& value, bool& out, DataContext& context) {
    if (!value.is_boolean()) {
        context.Error("expected true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

// The range is checked on the wide value before narrowing, so 3000000000 is an error and does not
// wrap to a negative int. A number written as 3.0 is refused too, because JSON parsing stores it
// as floating point. On an error out keeps its earlier value.
void ReadInt(const Json& value, int& out, DataContext& context) {
    if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<int>::min() ||
        value.get<long long>() > std::numeric_limits<int>::max()) {
        context.Error("expected a whole number");
        return;
    }
    out = value.get<int>();
}

void ReadFloat(const Json& value, float& out, DataContext& context) {
    // Whole numbers pass as well, so 3 is read as 3.0f.
    if (!value.is_number()) {
        context.Error("expected a number");
        return;
    }
    out = value.get<float>();
}

void ReadString(const Json& value, std::string& out, DataContext& context) {
    if (!value.is_string()) {
        context.Error("expected a text");
        return;
    }
    out = value.get<std::string>();
}

void ReadFloats(const Json& value, float* out, int count, DataContext& context, const char* what) {
    // All elements are checked before the first is stored, so a list such as [1, "x", 3] leaves
    // out untouched and not half written. The caller must provide room for count floats.
    bool ok = value.is_array() && static_cast<int>(value.size()) == count;
    for (int i = 0; ok && i < count; ++i)
        ok = value[i].is_number();
    if (!ok) {
        context.Error(fmt::format("expected {}", what));
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = value[i].get<float>();
}

void ReadColor(const Json& value, glm::vec4& out, DataContext& context) {
    if (value.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string text = value.get<std::string>();
        // Alpha starts at 255, so the six-digit form is opaque.
        unsigned parts[4] = {0, 0, 0, 255};
        const bool shaped = text.size() == 7 || text.size() == 9;
        bool ok = shaped && text[0] == '#';
        // Each character is checked because stoul is looser: it would take a sign or a space, stop
        // early at a stray letter, or throw when no digit is found.
        for (std::size_t i = 1; ok && i < text.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(text[i]));
        if (!ok) {
            context.Error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
            return;
        }
        // Two digits make one channel: seven characters give three rounds and nine give four.
        // "#ff8000" becomes 255, 128, 0, 255 and, after the division, about (1, 0.5, 0, 1).
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
            parts[i] = static_cast<unsigned>(std::stoul(text.substr(1 + i * 2, 2), nullptr, 16));
        out = glm::vec4(parts[0], parts[1], parts[2], parts[3]) / 255.0f;
        return;
    }
    // The list form is stored as given, without the division by 255, and needs all four numbers.
    ReadFloats(value, &out[0], 4, context, "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

void ReadQuat(const Json& value, glm::quat& out, DataContext& context) {
    glm::vec3 degrees(0);
    if (value.is_array() && value.size() == 3) {
        ReadFloats(value, &degrees[0], 3, context, "Euler degrees [x, y, z]");
        out = Transform::FromEulerDegrees(degrees);
        return;
    }
    context.Error("expected Euler degrees [x, y, z]");
}

// Different Euler angles can describe one rotation, so the numbers written may differ from those
// once read while the orientation stays the same.
Json WriteQuat(const glm::quat& value) {
    const glm::vec3 degrees = Transform::ToEulerDegrees(value);
    return Json::array({degrees.x, degrees.y, degrees.z});
}

void ReadLayerMask(const Json& value, LayerMask& out, DataContext& context) {
    // Either the bits as a number, or the list of layers: [8, 9].
    if (value.is_number_unsigned() && value.get<unsigned long long>() <= 0xffffffffull) {
        out.value = value.get<std::uint32_t>();
        return;
    }
    if (value.is_array()) {
        // The mask is built aside so that a bad layer in the middle of the list leaves out
        // unchanged.
        LayerMask mask;
        for (const Json& layer : value) {
            if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31) {
                context.Error("expected layers from 0 to 31");
                return;
            }
            // Layers 8 and 9 set the bits 256 and 512, and naming a layer twice changes nothing.
            // The unsigned one keeps the shift valid for layer 31.
            mask.value |= std::uint32_t{1} << layer.get<int>();
        }
        out = mask;
        return;
    }
    context.Error("expected a layer mask: a list of layers [8, 9] or the bits as a number");
}

void ReadEnum(const Json& value, int& out, const std::type_info& type, DataContext& context) {
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    if (!info) {
        context.Error(
            fmt::format("{} is not a registered enumeration", Object::ReadableName(type)));
        return;
    }
    // A text must be one of the registered names, and a number counts only if some name has that
    // value. Whatever fails either test falls through to the error, which lists the accepted
    // names.
    if (value.is_string()) {
        if (const int* found = info->ValueOf(value.get<std::string>())) {
            out = *found;
            return;
        }
    } else if (value.is_number_integer() && info->NameOf(value.get<int>())) {
        out = value.get<int>();
        return;
    }
    std::string names;
    for (const auto& [name, number] : info->values)
        names += (names.empty() ? "" : ", ") + name;
    context.Error(fmt::format("expected one of {}", names));
}

Json WriteEnum(int value, const std::type_info& type) {
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    const std::string* name = info ? info->NameOf(value) : nullptr;
    // A value without a registered name, or of an unregistered type, is written as its plain
    // number so that it is not lost.
    return name ? Json(*name) : Json(value);
}

// The caller must pass an out that really points to an object of the given type, since the fields
// are reached through an untyped pointer.
void ReadRecord(const std::type_info& type, void* out, const Json& value, DataContext& context) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        context.Error(fmt::format("{} is not a registered record", Object::ReadableName(type)));
        return;
    }
    if (!value.is_object()) {
        context.Error(fmt::format("expected an object of {} fields", info->name));
        return;
    }
    TypeRegistry::ReadFields(*info, out, value, context);
}

Json WriteRecord(const std::type_info& type, const void* value) {
    const TypeInfo* info = TypeRegistry::Find(type);
    return info ? TypeRegistry::WriteFields(*info, value) : Json(nullptr);
}

void RemapRecord(const std::type_info& type, void* value, const ObjectMap& copies) {
    // With no copies there is nothing to redirect, so the record is left as it is.
    if (copies.empty()) return;
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) return;
    // Copying a record onto itself remaps the references inside it.
    TypeRegistry::CopyFields(*info, value, value, copies);
}

// Null is a valid reference to nothing and gives an empty id. Otherwise "#chef" gives "chef", and
// a lone "#" is refused, so an empty id with a true result can only mean null. On false, id is
// unchanged.
bool ReadReferenceId(const Json& value, std::string& id, DataContext& context) {
    if (value.is_null()) {
        id.clear();
        return true;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() > 1 && text[0] == '#') {
            id = text.substr(1);
            return true;
        }
    }
    context.Error("expected a reference \"#id\" or null");
    return false;
}

// A component stands for the object it sits on, so a reference to either leads to the same
// SceneObject. Any other kind of Object gives null.
SceneObject* AsSceneObject(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) return sceneObject;
    if (auto* component = dynamic_cast<Component*>(&object)) return &component->gameObject();
    return nullptr;
}

std::string ReferenceName(const Object* object) {
    // An installed naming decides first and also receives a null object. Without one, null fails
    // both casts below and ends as the empty text.
    if (const auto* naming = ReferenceNaming::Current()) return (*naming)(object);
    if (auto* sceneObject = dynamic_cast<const SceneObject*>(object)) return sceneObject->name;
    if (auto* component = dynamic_cast<const Component*>(object))
        return component->name() + "/" + component->TypeName();
    return "";
}

// Null tells the caller that there is no asset, and the error has already been reported by then.
Asset* LoadAsset(const Json& value, DataContext& context) {
    if (!value.is_string()) {
        context.Error("expected the resource path of an asset");
        return nullptr;
    }
    Asset* asset = Resources::Load(value.get<std::string>());
    if (!asset)
        context.Error(fmt::format("no asset at the resource path '{}'", value.get<std::string>()));
    return asset;
}

std::string AssetPath(const Asset* asset) {
    return asset ? asset->resourcePath : "";
}

// A listener: {"target": "#id", "method": "Name"} with at most one argument, named by
// its kind: "object": "#id", "int": 3, "float": 0.5, "string": "text", "bool": true.
void ReadHook(const Json& value, Hook& hook, DataContext& context) {
    if (!value.is_array()) {
        context.Error("expected a list of listeners");
        return;
    }
    // The list gets its full size up front, so the listeners do not move in memory while their
    // references are being read.
    hook.listeners.assign(value.size(), HookListener{});
    for (std::size_t i = 0; i < value.size(); ++i) {
        DataContext::Scope scope(context, std::to_string(i), std::to_string(i));
        const Json& entry = value[i];
        HookListener& listener = hook.listeners[i];
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method")) {
            context.Error("expected a listener {\"target\": \"#id\", \"method\": \"Name\"}");
            // The skipped entry keeps its default listener, so the later ones stay at their index
            // in the file.
            continue;
        }
        int arguments = 0;
        for (const auto& [key, argument] : entry.items()) {
            DataContext::Scope field(context, key, key);
            if (key == "target") {
                FieldTraits<Ref<Object>>::Read(argument, listener.target, context);
            } else if (key == "method") {
                ReadString(argument, listener.method, context);
                if (!MethodRegistry::Knows(listener.method))
                    context.Error(fmt::format("no type has a method '{}' that hooks can call",
                                              listener.method));
            } else if (key == "object") {
                // The variant has to hold a reference before std::get can hand it out, as std::get
                // throws when another kind is active.
                listener.argument = Ref<Object>();
                FieldTraits<Ref<Object>>::Read(argument, std::get<Ref<Object>>(listener.argument),
                                               context);
                arguments++;
            } else if (key == "int") {
                // Reading through a local means a bad value is reported yet still leaves an int
                // argument of 0, so the kind named by the key is kept. The float, string and bool
                // keys work the same way.
                int number = 0;
                ReadInt(argument, number, context);
                listener.argument = number;
                arguments++;
            } else if (key == "float") {
                float number = 0;
                ReadFloat(argument, number, context);
                listener.argument = number;
                arguments++;
            } else if (key == "string") {
                std::string text;
                ReadString(argument, text, context);
                listener.argument = text;
                arguments++;
            } else if (key == "bool") {
                bool flag = false;
                ReadBool(argument, flag, context);
                listener.argument = flag;
                arguments++;
            } else {
                context.Error(
                    "unknown key of a listener (target, method, and one of object, int, float, "
                    "string, bool)");
            }
        }
        if (arguments > 1) context.Error("a listener takes at most one argument");
    }
}

Json WriteHook(const Hook& hook) {
    Json list = Json::array();
    for (const HookListener& listener : hook.listeners) {
        Json entry = {{"target", FieldTraits<Ref<Object>>::Write(listener.target)},
                      {"method", listener.method}};
        std::visit(
            [&entry](const auto& argument) {
                using A = std::decay_t<decltype(argument)>;
                // The kinds are compared as exact types, so a bool is not written as an int. A
                // listener whose argument is none of these kinds gets only its target and method.
                if constexpr (std::is_same_v<A, Ref<Object>>)
                    entry["object"] = FieldTraits<Ref<Object>>::Write(argument);
                else if constexpr (std::is_same_v<A, int>)
                    entry["int"] = argument;
                else if constexpr (std::is_same_v<A, float>)
                    entry["float"] = argument;
                else if constexpr (std::is_same_v<A, std::string>)
                    entry["string"] = argument;
                else if constexpr (std::is_same_v<A, bool>)
                    entry["bool"] = argument;
            },
            listener.argument);
        list.push_back(entry);
    }
    return list;
}

void RemapHook(Hook& hook, const ObjectMap& copies) {
    for (HookListener& listener : hook.listeners) {
        FieldTraits<Ref<Object>>::Remap(listener.target, copies);
        // Only a reference argument can point into the copied tree; the plain values were copied
        // along with the hook.
        if (auto* argument = std::get_if<Ref<Object>>(&listener.argument))
            FieldTraits<Ref<Object>>::Remap(*argument, copies);
    }
}

// Null comes back both for a null original and for one that is not in the map, so a caller that
// must tell them apart has to check the original itself.
Object* Copied(const Object* original, const ObjectMap& copies) {
    if (!original) return nullptr;
    auto found = copies.find(original);
    return found == copies.end() ? nullptr : found->second;
}

}  // namespace engine::fields
