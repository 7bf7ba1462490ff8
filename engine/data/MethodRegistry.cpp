/*
 * Keeps one process-wide list of callable methods and searches it from front to back by name,
 * argument kind and target type. The argument kind is part of an entry's identity, so one name may
 * stand once for an int and once for a float.
 */
#include "engine/data/MethodRegistry.h"

namespace engine {
namespace {

std::vector<MethodRegistry::Method>& Methods() {
    static std::vector<MethodRegistry::Method> methods;
    return methods;
}

}  // namespace

ArgumentKind KindOf(const MethodArgument& argument) {
    // Works only while the enum lists its kinds in the order of the variant's alternatives: a
    // float is alternative 3, and ArgumentKind::Float is 3.
    return static_cast<ArgumentKind>(argument.index());
}

std::string_view KindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Object:
            return "object";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::String:
            return "string";
        case ArgumentKind::Bool:
            return "bool";
    }
    return "?";
}

void MethodRegistry::Register(Method method) {
    for (Method& existing : Methods()) {
        if (existing.typeName == method.typeName && existing.name == method.name &&
            existing.argument == method.argument) {
            existing = std::move(method);  // registering twice keeps one entry
            return;
        }
    }
    Methods().push_back(std::move(method));
}

const MethodRegistry::Method* MethodRegistry::Find(const Object& target, std::string_view name,
                                                   ArgumentKind argument) {
    // A derived target also passes its base type's test, so of several fitting entries the one
    // registered first wins. The result points into the vector, so adding a method later may
    // invalidate it.
    for (const Method& method : Methods())
        if (method.name == name && method.argument == argument && method.accepts(target))
            return &method;
    return nullptr;
}

bool MethodRegistry::Knows(std::string_view name) {
    for (const Method& method : Methods())
        if (method.name == name) return true;
    return false;
}

}  // namespace engine
