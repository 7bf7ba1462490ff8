#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

constexpr float kMinimumMass = 0.0001f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // A body destroyed without its OnDisable (a torn-down world) still leaves the world.
    if (body_) Physics2D::Remove(*this);
}

float Rigidbody2D::EffectiveMass() const {
    return mass > kMinimumMass ? mass : kMinimumMass;
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        velocity += force / EffectiveMass();
    else
        pendingForce_ += force;
}

void Rigidbody2D::OnEnable() {
    Physics2D::Add(*this);
}

void Rigidbody2D::OnDisable() {
    Physics2D::Remove(*this);
    // A pooled object starts every use at rest.
    velocity = glm::vec2(0.0f);
    pendingForce_ = glm::vec2(0.0f);
}

}  // namespace engine
