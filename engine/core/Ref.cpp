/*
 * Builds and throws the error for an absent reference, naming the field if one was set, else only
 * the type.
 */
#include "engine/core/Ref.h"

#include <fmt/format.h>

namespace engine {

void ThrowMissingReference(const char* field, const std::type_info& type) {
    const std::string name = Object::ReadableName(type);
    if (field) throw MissingReference(fmt::format("the field '{}' ({}) is absent", field, name));
    throw MissingReference(fmt::format("a reference to {} is absent", name));
}

}  // namespace engine
