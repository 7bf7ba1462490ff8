#pragma once
// Base of the collision shapes. An enabled collider on an active object is part of the
// physics world: ray casts hit it, and one with isTrigger is a volume that tells the
// components on its object which colliders enter, stay in and leave it.
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    glm::vec3 center{0.0f};  // the shape's centre in the object's local space
    bool isTrigger = false;
    // A volume reports only the colliders on these layers (all, unless authored): a volume
    // that cares about a few layers need not hear the floor or its own object's box.
    LayerMask triggerLayers{0xFFFFFFFFu};

    int layer() const;
    // The body this collider belongs to: the nearest Rigidbody on its object or an
    // ancestor, or null.
    Rigidbody* attachedRigidbody() const;

    // Joining and leaving the physics world follow the component's own enabled state.
    void OnEnable() final;
    void OnDisable() final;

    // What the physics world builds for a collider, in the object's local units.
    struct Shape {
        enum class Kind { None, Box, Sphere, Capsule };
        Kind kind = Kind::None;
        glm::vec3 size{0.0f};  // box, full size
        float radius = 0;      // sphere, capsule
        float height = 0;      // capsule, end caps included
        int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
        friend bool operator==(const Shape&, const Shape&) = default;
    };

  protected:
    // A bare Collider has no shape and never joins the world.
    virtual Shape LocalShape() const { return {}; }

  private:
    friend class PhysicsWorld;

    std::uint64_t order_;                   // creation order, for the trigger calls
    PhysicsWorld::Entry* entry_ = nullptr;  // set while in the world
    int leavesPending_ = 0;                 // volumes still owed its leave
};

}  // namespace engine
