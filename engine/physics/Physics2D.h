#pragma once
// The 2D physics world: every simulated Rigidbody2D, stepped by Box2D at the fixed
// physics step. Box2D stays inside Physics2D.cpp.
//
// Box2D works in metres and never moves a body more than 2 m in one step. The world
// runs at 1 unit = 0.1 m, so that cap sits at 20 units a step (1,000 units a second at
// 50 steps a second), far beyond anything the game throws; sleeping is off, so that
// slow bodies never freeze at the scaled-down speeds.
#include <glm/vec2.hpp>

#include <cstddef>

namespace engine {

class Rigidbody2D;

class Physics2D {
  public:
    static constexpr float metresPerUnit = 0.1f;

    // Units per second squared; (0, -9.81) until set, and again after a static reset.
    static glm::vec2 gravity();
    static void SetGravity(glm::vec2 gravity);

    // One fixed step of `dt` seconds: each body takes its fields and its transform's x
    // and y, Box2D integrates, and the results go back to the fields and transforms.
    static void Step(float dt);

    // Chains Step in front of whatever the world's fixed physics step already runs (the
    // 3D collision step), and empties the 2D world on every static reset. Call it after
    // Physics::Install, which sets that step afresh; calling it again does no harm.
    static void Install();

    static std::size_t bodyCount();

    // From Rigidbody2D: joining and leaving the world.
    static void Add(Rigidbody2D& body);
    static void Remove(Rigidbody2D& body);

  private:
    // Every body out of the world without a call to anyone; the world starts afresh.
    static void Clear();
};

// Registers Rigidbody2D, its fields and ForceMode2D with the data layer. Calling it
// again does no harm.
void RegisterPhysics2D();

}  // namespace engine
