/*
 * Passes a component's requests on to its object or to the World, which does the enabling,
 * destroying and running of routines. The only state kept here is the set of types that act while
 * editing.
 */
#include "engine/core/Component.h"

#include <unordered_set>

#include "engine/routines/Routine.h"

namespace engine {
namespace {

// Registrations are made once at start and never reset with the statics.
std::unordered_set<std::type_index>& EditingTypes() {
    // Made on first use, so a registration during static initialisation finds the set ready.
    static std::unordered_set<std::type_index> types;
    return types;
}

}  // namespace

void Component::DeclareActsWhileEditing(std::type_index type) {
    EditingTypes().insert(type);
}

// Matches the exact type: a class derived from a declared one needs its own declaration.
bool Component::ActsWhileEditing(std::type_index type) {
    return EditingTypes().contains(type);
}

Component::~Component() = default;

Transform& Component::transform() const {
    // The object pointer starts null and is not checked, so the component must be attached first.
    return object_->transform();
}

const std::string& Component::name() const {
    return object_->name;
}

void Component::SetEnabled(bool enabled) {
    World::Get().SetEnabled(*this, enabled);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::Get().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle routine) {
    World::Get().routines().Stop(routine);
}

void Component::StopAllCoroutines() {
    World::Get().routines().StopAll(*this);
}

void Component::Destroy(SceneObject& object) {
    World::Get().Destroy(object);
}
void Component::Destroy(Component& component) {
    World::Get().Destroy(component);
}
void Component::DestroyImmediate(SceneObject& object) {
    World::Get().DestroyImmediate(object);
}
void Component::DestroyImmediate(Component& component) {
    World::Get().DestroyImmediate(component);
}

}  // namespace engine
