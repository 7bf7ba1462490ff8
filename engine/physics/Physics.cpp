/*
 * Forwards static queries to the physics world, connects its step and reset to the engine, and
 * describes the collider types to the registry. Install and RegisterPhysics are separate steps,
 * and neither calls the other.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, LayerMask mask, RaycastHit& hit) {
    return PhysicsWorld::Get().Raycast(ray, mask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, LayerMask mask) {
    return PhysicsWorld::Get().RaycastAll(ray, mask);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncAll();
}

void Physics::Install() {
    // Set on every call, even a repeated one. The step length is dropped because Step takes no
    // argument.
    World::Get().physicsStep = [](float) { PhysicsWorld::Get().Step(); };
    static bool resetRegistered = false;
    // Without this guard each further Install would register another handler that clears the
    // world.
    if (resetRegistered) return;
    resetRegistered = true;
    Statics::OnReset([] { PhysicsWorld::Get().Clear(); });
}

void RegisterPhysics() {
    // Through the setters, so that the physics world hears of every change.
    TypeRegistry::RegisterComponent<Collider>("Collider")
        .Property<glm::vec3>("center", &Collider::center, &Collider::SetCenter)
        .Property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property<LayerMask>("triggerLayers", &Collider::triggerLayers,
                             &Collider::SetTriggerLayers);
    // Collider has to be registered above: Base looks it up at once and silently adds nothing if
    // it is missing, and then "center", "isTrigger" and "triggerLayers" would be unknown fields on
    // a box.
    TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property<glm::vec3>("size", &BoxCollider::size, &BoxCollider::SetSize);
    TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property<float>("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    // Registered without fields, so ReadFields reports any key for it that the caller does not
    // skip.
    TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
