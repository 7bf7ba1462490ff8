/*
 * Keeps the physics world informed about a collider: enabling adds it, disabling removes it and
 * each setter reports a change.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Only ever compared, so it is never reset.
std::uint64_t nextOrder = 0;

}  // namespace

Collider::Collider() : order_(++nextOrder) {}

// A collider outside the world may still be owed leave calls, so the pending count is tested as
// well as the entry.
Collider::~Collider() {
    if (entry_ || leavesPending_ > 0) PhysicsWorld::Get().Forget(*this);
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    Changed();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
}

void Collider::SetTriggerLayers(LayerMask layers) {
    triggerLayers_ = layers;
    Changed();
}

void Collider::Changed() {
    PhysicsWorld::Get().Changed(*this);
}

int Collider::layer() const {
    return gameObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    // A body on the collider's own object wins over one on a parent. Nothing is cached, so
    // reparenting needs no update here.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this, World::Get().tearingDown());
}

}  // namespace engine
