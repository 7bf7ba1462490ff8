/*
 * Stores origins in one shared map keyed by object handle; both setters create the entry when it
 * is absent, so they may be called in either order.
 */
#include "engine/data/ObjectOrigin.h"

#include "engine/core/Object.h"

namespace engine {

std::uint64_t ObjectOrigin::Key(const Object& object) {
    const ObjectHandle handle = object.handle();
    // The generation fills the upper 32 bits and the index the lower: generation 2, index 5 gives
    // 2 * 2^32 + 5.
    return (static_cast<std::uint64_t>(handle.generation) << 32) | handle.index;
}

void ObjectOrigin::SetId(const Object& object, std::string id) {
    origins_->operator[](Key(object)).id = std::move(id);
}

void ObjectOrigin::SetTemplate(const Object& object, std::string templatePath) {
    origins_->operator[](Key(object)).templatePath = std::move(templatePath);
}

const ObjectOrigin* ObjectOrigin::Of(const Object& object) {
    const auto found = origins_->find(Key(object));
    return found == origins_->end() ? nullptr : &found->second;
}

}  // namespace engine
