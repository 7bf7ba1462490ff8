#pragma once
// Collision queries over every enabled collider on an active object.
//
// Rays have no distance limit: each cast runs from the ray's origin to where it leaves
// the bounds of all colliders (the walk of the broadphase tree needs a finite segment).
// Triggers are never hit, and a ray that starts inside a collider does not hit that
// collider. Colliders moved, reshaped or moved to another layer since the last query or
// step are brought up to date before each cast.
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
  public:
    // The nearest hit among colliders whose layer is in the mask.
    static bool Raycast(const Ray& ray, LayerMask mask, RaycastHit& hit);
    // Every hit among colliders whose layer is in the mask, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, LayerMask mask);

    // Brings every changed collider up to date now. Casts and steps do this on their own;
    // nothing else needs it.
    static void SyncTransforms();

    // Puts the fixed physics step into the world's frame and empties the physics world on
    // every static reset. Calling it again does no harm.
    static void Install();
};

// Registers the collider and body components and their fields with the data layer.
// Calling it again does no harm.
void RegisterPhysics();

}  // namespace engine
