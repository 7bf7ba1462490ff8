#pragma once
// A body of the 2D physics world (Box2D): gravity, drag, forces and impulses move its
// object in x and y at every fixed physics step; z and the rotation are left alone.
// The fields are the body's state: code may read and write them between steps, and
// a transform moved from outside is where the body continues from.
#include <glm/vec2.hpp>

#include <cstddef>

#include "engine/core/Component.h"

class b2Body;

namespace engine {

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;

    float gravityScale = 1;
    float mass = 1;  // kg; values at or below zero count as a tiny mass
    float linearDrag = 0;
    glm::vec2 velocity{0.0f};  // units per second

    // Force: a push spread over the next physics step, then gone.
    // Impulse: an instant change of velocity by force / mass.
    // Ignored while the body is not simulated (disabled, or its object inactive).
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);

    // The sum of the forces waiting for the next step.
    glm::vec2 pendingForce() const { return pendingForce_; }
    bool simulated() const { return body_ != nullptr; }

    // A body joins the world when enabled and leaves it, coming to rest, when disabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;
    float EffectiveMass() const;

    glm::vec2 pendingForce_{0.0f};
    b2Body* body_ = nullptr;     // set while in the world
    std::size_t bodyIndex_ = 0;  // its place in the world's list of bodies
};

}  // namespace engine
