// Physics costs: ray casts from a camera into a field of colliders (what drag-and-drop
// does), and the trigger pass of one fixed step with many volumes and one collider moving.
#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kColliders = 1000;
constexpr int kRays = 10000;
constexpr int kVolumes = 100;

// A fresh world with physics in the frame; the frame's physics seam is put back as it was
// afterwards, so that other benchmarks run as they would alone.
class PhysicsScope {
  public:
    PhysicsScope() : previous_(engine::World::Get().physicsStep) {
        engine::Log::Silence();
        engine::World::Get().Reset();
        engine::Physics::Install();
    }
    ~PhysicsScope() {
        engine::World::Get().Reset();
        engine::World::Get().physicsStep = previous_;
    }

  private:
    std::function<void(float)> previous_;
};

// 40 x 25 objects 1.5 apart on the floor, boxes, spheres and capsules in turn, on layers
// 0 to 3.
std::vector<engine::SceneObject*> MakeField() {
    std::vector<engine::SceneObject*> objects;
    auto& world = engine::World::Get();
    for (int i = 0; i < kColliders; ++i) {
        engine::SceneObject& object = world.CreateObject("Object" + std::to_string(i));
        object.SetLayer(i % 4);
        object.transform().SetPosition({(i % 40) * 1.5f - 30, 0.5f, (i / 40) * 1.5f - 18});
        switch (i % 3) {
            case 0:
                object.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
                break;
            case 1:
                object.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
                break;
            default:
                object.AddComponent<engine::CapsuleCollider>().SetHeight(1.0f);
                break;
        }
        objects.push_back(&object);
    }
    return objects;
}

// kRays rays from a camera above and behind the field through random points on it, on
// the floor and a little past its edges.
void BM_Raycast(benchmark::State& state) {
    PhysicsScope scope;
    MakeField();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-33, 33), z(-21, 21);
    const glm::vec3 camera(0, 25, -40);
    std::vector<engine::Ray> rays;
    for (int i = 0; i < kRays; ++i)
        rays.push_back({camera, glm::normalize(glm::vec3(x(random), 0, z(random)) - camera)});
    // The field has been there a while, as in a game: its steps have run.
    for (int i = 0; i < 100; ++i)
        engine::World::Get().physicsStep(engine::Time::fixedDeltaTime);
    const engine::LayerMask mask{0xFFFFFFFFu};
    engine::RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const engine::Ray& ray : rays)
            hits += engine::Physics::Raycast(ray, mask, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hitShare"] = static_cast<double>(hits) / kRays;
}
BENCHMARK(BM_Raycast)->Name("Raycast10kAgainst1kColliders")->Unit(benchmark::kMillisecond);

// Counts the calls, as a character's sensing would.
class Counter : public engine::Component {
  public:
    long calls = 0;
    void OnTriggerEnter(engine::Collider&) override { calls++; }
    void OnTriggerStay(engine::Collider&) override { calls++; }
    void OnTriggerExit(engine::Collider&) override { calls++; }
};

// kVolumes trigger spheres spread over the field, each with a receiver; every step one
// collider (a different one each time) moves half a unit and back the next time around.
void BM_TriggerStep(benchmark::State& state) {
    PhysicsScope scope;
    std::vector<engine::SceneObject*> objects = MakeField();
    std::vector<Counter*> counters;
    auto& world = engine::World::Get();
    for (int i = 0; i < kVolumes; ++i) {
        engine::SceneObject& volume = world.CreateObject("Volume" + std::to_string(i));
        volume.transform().SetPosition({(i % 10) * 6.0f - 27, 0.5f, (i / 10) * 3.6f - 16});
        auto& sphere = volume.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(1.5f);
        sphere.SetIsTrigger(true);
        counters.push_back(&volume.AddComponent<Counter>());
    }
    world.physicsStep(engine::Time::fixedDeltaTime);
    long steps = 0;
    for (auto _ : state) {
        engine::Transform& moving = objects[steps % kColliders]->transform();
        const float side = (steps / kColliders) % 2 == 0 ? 0.5f : -0.5f;
        moving.SetPosition(moving.position() + glm::vec3(side, 0, 0));
        world.physicsStep(engine::Time::fixedDeltaTime);
        steps++;
    }
    long calls = 0;
    for (const Counter* counter : counters)
        calls += counter->calls;
    state.counters["overlaps"] = static_cast<double>(engine::PhysicsWorld::Get().overlapCount());
    state.counters["callsPerStep"] = static_cast<double>(calls) / static_cast<double>(steps + 1);
}
BENCHMARK(BM_TriggerStep)
    ->Name("TriggerStep100VolumesOver1kColliders")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
