/*
 * Turns an exception from a callback into one error line with its kind, place and message.
 */
#include "engine/core/SafeCall.h"

#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ReportFailure(const Object* who, std::string_view step, const std::exception& error) {
    const char* kind = dynamic_cast<const MissingReference*>(&error) ? "MissingReference" : "Error";
    std::string where = "engine";
    // A component's line reads like "Door.Update on 'Gate'". A null `who` fails both casts, so
    // only the step is named.
    if (auto* component = dynamic_cast<const Component*>(who))
        where = fmt::format("{}.{} on '{}'", component->TypeName(), step, component->name());
    else if (auto* object = dynamic_cast<const SceneObject*>(who))
        where = fmt::format("{} on '{}'", step, object->name);
    else
        where = fmt::format("{}", step);
    Log::Error("{} in {}: {}", kind, where, error.what());
}

}  // namespace engine
