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

    // The shape's centre in the object's local space.
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // A volume reports only the colliders on these layers (all, unless authored): a volume
    // that cares about a few layers need not hear the floor or its own object's box.
    LayerMask triggerLayers() const { return triggerLayers_; }
    void SetTriggerLayers(LayerMask layers);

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
    // Every setter calls this: the physics world rebuilds the collider before its next
    // query or step, and looks at nothing that did not change.
    void Changed();

  private:
    friend class PhysicsWorld;
    void OnLayerChanged() final { Changed(); }

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    LayerMask triggerLayers_{0xFFFFFFFFu};

    std::uint64_t order_;                   // creation order, for the trigger calls
    PhysicsWorld::Entry* entry_ = nullptr;  // set while in the world
    int leavesPending_ = 0;                 // volumes still owed its leave
};

}  // namespace engine
