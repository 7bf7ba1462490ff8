#pragma once
// A pool of inactive copies of one template, made up front. A spawn takes the first
// inactive copy, places it, activates it, may push it with a 2D force and may start a
// timer that deactivates it again; a copy returns to the pool by being deactivated.
// A pooler with a SharedPool makes no copies and spawns from the other's, with its own
// placement and force settings.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routines/Routine.h"

class AmazingPooler : public engine::Component {
  public:
    // One slot per copy: the lifetime timer last started for it. Shared, not copied,
    // with the poolers that use the same pool.
    struct LifeTimeData {
        engine::RoutineHandle ObjectLifeTimer;
        engine::Ref<engine::SceneObject> Object;
    };

    // Frames a sharing pooler waits for the shared pool before it says so.
    static constexpr int sharedPoolWarningFrames = 60;
    // The copies a pool may make, as the editor offers them; PoolSize is clamped to these.
    static constexpr int minPoolSize = 1;
    static constexpr int maxPoolSize = 50;

    std::string SpawnableObject;  // template path: assets/Templates/PATH.json
    int PoolSize = 5;             // 1 to 50
    float LifeTime = 0;           // seconds; 0 or less: no timer
    bool RecycleOldObjects = false;
    engine::Ref<AmazingPooler> SharedPool;
    bool ShowExcessionWarnings = false;
    engine::Ref<engine::Transform> SpawnPosition;
    bool ApplyPosition = true;
    glm::vec3 PositionOffsets{0.0f};
    bool ApplyRotation = false;
    bool ApplyScale = false;
    bool ApplyForceOnSpawn = false;
    glm::vec2 Force{0.0f};
    engine::ForceMode2D ForceMode = engine::ForceMode2D::Force;
    bool BurstForce = false;

    std::vector<engine::Ref<engine::SceneObject>> PoolContents;
    std::vector<std::shared_ptr<LifeTimeData>> lifeTimeDatas;
    // With forces on: one slot per copy, absent where the copy has no body.
    std::vector<engine::Ref<engine::Rigidbody2D>> rigidbodies;
    bool PoolCreated = false;

    // Spawns that many objects at SpawnPosition (plus PositionOffsets).
    void CallObject(int timesToCall);
    // Spawns one object at the given transform, without offsets.
    void CallObject(engine::Transform* position);
    void ChangeSpawnLocation(engine::Transform* transform);
    // This pooler's own transform becomes the spawn position, placed as given.
    void ChangeSpawnLocation(glm::vec3 position, glm::quat rotation, glm::vec3 scale);

    void Awake() override;

  private:
    void CreatePool();
    void CopySharedLists(const AmazingPooler& other);
    engine::Routine WaitForOtherListInit(engine::Ref<AmazingPooler> anotherPooler);
    // Index in PoolContents, or -1.
    int FirstInactiveObject() const;
    int FirstActiveObject() const;
    // False (with the error) when all three placement switches are off.
    bool Place(engine::SceneObject& object, const engine::Transform& reference,
               glm::vec3 offset) const;
    void FinishSpawn(int index);
    void ApplyForces(int indexOfObject);
    // Deactivates the first active copy, count times in a row; returns how many it freed.
    int Recycle(int count);
    void WarnExcess() const;
    engine::Routine Lifetime(engine::Ref<engine::SceneObject> objectToDisable, float lifeTime);
};
