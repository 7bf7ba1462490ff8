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
    World::Get().physicsStep = [](float) { PhysicsWorld::Get().Step(); };
    static bool resetRegistered = false;
    if (resetRegistered) return;
    resetRegistered = true;
    Statics::OnReset([] { PhysicsWorld::Get().Clear(); });
}

void RegisterPhysics() {
    TypeRegistry::RegisterComponent<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("triggerLayers", &Collider::triggerLayers);
    TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("size", &BoxCollider::size);
    TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
    TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
