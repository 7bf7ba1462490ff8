/*
 * Fills a pool of inactive copies in Awake, or borrows the lists of the SharedPool, and serves
 * spawns from it. PoolContents, lifeTimeDatas and rigidbodies run in parallel: one index picks the
 * copy, its timer record and its body, so the order of entries must stay the same in all the lists
 * in use. A spawn goes from FirstInactiveObject through Place to FinishSpawn, and a copy counts as
 * free as soon as its own active flag is off. When none is free, Recycle may switch off active
 * ones; otherwise the call ends with an optional warning.
 */
#include "game/Utils/AmazingPooler.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Templates.h"

using engine::Log;

namespace {

constexpr const char* kNoBodyError =
    "No rigid body was found on the object to call, when there is a setting for force.";
constexpr const char* kNoSpawnPositionWarning =
    "Pooler was invoked to call an object, but there is no spawn position to do the spawn the "
    "object into.";
constexpr const char* kNoRestraintError =
    "A pooler was invoked to call an object, but all the position restraints are inactive, "
    "please active at least one.";
constexpr const char* kExcessWarning =
    "Pooler calls exceeded the limit of the pool size. Either increase the pool size or make "
    "sure the objects disable themselves after a shorter lifetime.";

}  // namespace

// The shared pool may not be made yet when this pooler wakes. The coroutine then takes its lists
// later, and until that happens PoolContents is empty and a call finds nothing to spawn.
void AmazingPooler::Awake() {
    if (!SharedPool) {
        CreatePool();
        return;
    }
    if (SharedPool->PoolCreated) {
        CopySharedLists(*SharedPool);
        return;
    }
    StartCoroutine(WaitForOtherListInit(SharedPool));
}

void AmazingPooler::CreatePool() {
    if (PoolCreated) return;
    // Looked up before anything is created, so that a missing template throws without leaving an
    // empty container in the scene.
    const engine::SceneObject* original = engine::Templates::Get(SpawnableObject);
    if (!original)
        throw engine::MissingReference(fmt::format(
            "the template '{}' of the field 'SpawnableObject' is absent", SpawnableObject));
    // The container and the copies live in the pooler's own scene and go with it.
    engine::Scene& scene = gameObject().scene();
    engine::SceneObject& container = engine::World::Get().CreateObject(
        fmt::format("[POOLER]_{0}", original->name), nullptr, &scene);
    // The editor offers 1 to 50 copies; a hand-edited count outside that would make none, or
    // freeze the load making millions.
    if (PoolSize < minPoolSize || PoolSize > maxPoolSize) {
        // A count of 0 becomes 1 and 80 becomes 50. The field itself is overwritten below, so it
        // agrees with the number of copies made.
        const int clamped = std::clamp(PoolSize, minPoolSize, maxPoolSize);
        Log::Warning("AmazingPooler on '{}': PoolSize {} is outside {} to {}; using {}", name(),
                     PoolSize, minPoolSize, maxPoolSize, clamped);
        PoolSize = clamped;
    }
    // For a template named Coin the copies are called [POOLED]_Coin_0, [POOLED]_Coin_1 and so on.
    // Each pass adds one entry to every list in use, which keeps the indices aligned.
    for (int i = 0; i < PoolSize; ++i) {
        engine::SceneObject& copy = engine::Instantiate(*original, nullptr, &scene);
        copy.SetActive(false);
        copy.name = "[POOLED]_" + original->name + "_" + std::to_string(i);
        copy.transform().SetParent(&container.transform(), true);
        PoolContents.emplace_back(copy);
        if (LifeTime > 0) lifeTimeDatas.push_back(std::make_shared<LifeTimeData>());
        if (ApplyForceOnSpawn) {
            auto* body = copy.GetComponent<engine::Rigidbody2D>();
            if (!body) Log::Error("{}", kNoBodyError);
            rigidbodies.emplace_back(body);  // an absent slot when there is none
        }
    }
    PoolCreated = true;
}

// Both poolers end up referring to the same copies and the same timer records. Bodies are taken
// only when this pooler applies forces; if the other made its pool without them, the list stays
// empty and ApplyForces does nothing.
void AmazingPooler::CopySharedLists(const AmazingPooler& other) {
    PoolContents.insert(PoolContents.end(), other.PoolContents.begin(), other.PoolContents.end());
    lifeTimeDatas.insert(lifeTimeDatas.end(), other.lifeTimeDatas.begin(),
                         other.lifeTimeDatas.end());
    if (ApplyForceOnSpawn)
        rigidbodies.insert(rigidbodies.end(), other.rigidbodies.begin(), other.rigidbodies.end());
}

engine::Routine AmazingPooler::WaitForOtherListInit(engine::Ref<AmazingPooler> anotherPooler) {
    // A pool that never comes (a pooler naming itself, or one that shares in turn) keeps
    // this waiting for good: say so once.
    for (int waited = 0; !(anotherPooler && anotherPooler->PoolCreated); ++waited) {
        // The test is for equality because the count keeps rising: at 61 and beyond the warning is
        // not repeated.
        if (waited == sharedPoolWarningFrames)
            Log::Warning(
                "Pooler '{}' has waited {} frames for the shared pool of '{}', which is not made; "
                "it spawns nothing until it is.",
                name(), sharedPoolWarningFrames,
                anotherPooler ? anotherPooler->name() : std::string("an absent pooler"));
        co_await engine::NextFrame();
    }
    CopySharedLists(*anotherPooler);
}

int AmazingPooler::FirstInactiveObject() const {
    for (std::size_t i = 0; i < PoolContents.size(); ++i)
        if (!PoolContents[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

int AmazingPooler::FirstActiveObject() const {
    for (std::size_t i = 0; i < PoolContents.size(); ++i)
        if (PoolContents[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void AmazingPooler::CallObject(int timesToCall) {
    for (int k = 0; k < timesToCall; ++k) {
        const int index = FirstInactiveObject();
        if (index < 0) {
            // With 5 copies all active and 8 calls, Recycle frees 5 and the nested call spawns 5,
            // then finds 3 outstanding, frees the first 3 again and spawns those. The nested call
            // finishes the whole remainder, hence the return after it.
            const int outstanding = timesToCall - k;
            // All outstanding copies are freed before any is spawned again. A pool with no
            // copies frees none and falls through to the warning.
            if (RecycleOldObjects && Recycle(outstanding) > 0) {
                CallObject(outstanding);
                return;
            }
            WarnExcess();
            return;
        }
        if (!SpawnPosition) {
            Log::Warning("{}", kNoSpawnPositionWarning);
            return;
        }
        // The copy is placed while still inactive, so it does not show up at its previous position
        // first. If Place refuses, the copy stays inactive and available.
        if (!Place(*PoolContents[index], *SpawnPosition, PositionOffsets)) return;
        FinishSpawn(index);
    }
}

void AmazingPooler::CallObject(engine::Transform* position) {
    const engine::Transform& reference = engine::Ref<engine::Transform>(position).Require();
    const int index = FirstInactiveObject();
    if (index < 0) {
        // The nested call finds the copy just freed, so this goes only one level deep.
        if (RecycleOldObjects && Recycle(1) > 0) CallObject(position);
        WarnExcess();  // logged even when it recycled
        return;
    }
    if (!Place(*PoolContents[index], reference, glm::vec3(0.0f))) return;
    FinishSpawn(index);
}

int AmazingPooler::Recycle(int count) {
    int freed = 0;
    for (int i = 0; i < count; ++i) {
        // Searching afresh each time works because the copy found last is inactive by now. The
        // choice follows the index, not how long a copy has been active.
        const int index = FirstActiveObject();
        if (index < 0) break;
        PoolContents[index]->SetActive(false);
        freed++;
    }
    return freed;
}

void AmazingPooler::WarnExcess() const {
    if (ShowExcessionWarnings) Log::Warning("{}", kExcessWarning);
}

bool AmazingPooler::Place(engine::SceneObject& object, const engine::Transform& reference,
                          glm::vec3 offset) const {
    if (!ApplyPosition && !ApplyRotation && !ApplyScale) {
        Log::Error("{}", kNoRestraintError);
        return false;
    }
    engine::Transform& placed = object.transform();
    // The offset affects only the position; rotation and scale are taken from the reference as
    // they are.
    if (ApplyPosition) placed.SetPosition(reference.position() + offset);
    if (ApplyRotation) placed.SetRotation(reference.rotation());
    if (ApplyScale) placed.SetLocalScale(reference.localScale());
    return true;
}

void AmazingPooler::FinishSpawn(int index) {
    engine::SceneObject& object = *PoolContents[index];
    object.SetActive(true);
    if (ApplyForceOnSpawn) ApplyForces(index);
    // A sharing pooler ignores its own LifeTime and uses that of the pool it borrows from.
    const float lifeTime = SharedPool ? SharedPool->LifeTime : LifeTime;
    if (lifeTime <= 0) return;
    // A copy never carries two timers: the one left from an earlier spawn goes first.
    const auto slot = static_cast<std::size_t>(index);
    if (slot < lifeTimeDatas.size()) {
        LifeTimeData& data = *lifeTimeDatas[slot];
        data.Object = &object;
        // Without this, a copy with a lifetime of 5 seconds that was spawned at 0, freed at 3 and
        // spawned again at 4 would be switched off at 5, after one second. The record is shared
        // between poolers, so the handle is found whichever of them stored it.
        if (data.ObjectLifeTimer) StopCoroutine(data.ObjectLifeTimer);
        data.ObjectLifeTimer = StartCoroutine(Lifetime(&object, lifeTime));
    } else {
        // The pool was made without timers (its maker's LifeTime was 0 then): the timer
        // still runs, unrecorded.
        StartCoroutine(Lifetime(&object, lifeTime));
    }
}

void AmazingPooler::ApplyForces(int indexOfObject) {
    const auto slot = static_cast<std::size_t>(indexOfObject);
    if (slot >= rigidbodies.size() || !rigidbodies[slot]) return;  // a copy without a body
    glm::vec2 force = Force;
    if (BurstForce) {
        // A Force of (4, 10) gives x between -4 and 4 and y between 5 and 10. Two separate
        // statements fix the order of the draws, which C++ leaves open for the arguments of one
        // call.
        const float x = engine::Random::Range(-Force.x, Force.x);  // x drawn first
        const float y = engine::Random::Range(0.5f * Force.y, Force.y);
        force = glm::vec2(x, y);
    }
    rigidbodies[slot]->AddForce(force, ForceMode);
}

engine::Routine AmazingPooler::Lifetime(engine::Ref<engine::SceneObject> objectToDisable,
                                        float lifeTime) {
    co_await engine::WaitForSeconds(lifeTime);
    objectToDisable->SetActive(false);
}

void AmazingPooler::ChangeSpawnLocation(engine::Transform* transform) {
    // A null here makes CallObject(int) warn and spawn nothing until another position is set.
    SpawnPosition = transform;
}

void AmazingPooler::ChangeSpawnLocation(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    // The pooler itself is moved, so moving it later moves the spawn point too. PositionOffsets
    // still come on top in CallObject(int).
    SpawnPosition = &transform();
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    transform().SetLocalScale(scale);
}
