#pragma once
// A character: collects the objects it reacts to while they stand in its trigger volume,
// lets the one of highest priority decide whether it is satisfied, and shows it.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Hook.h"
#include "engine/routines/Routine.h"

class CharacterStatus;
class GameVariables;
class LevelWinHandler;
class NegatingStatus;
class ObjectBehaviour;
namespace engine {
class Animator;
class SkinnedMeshRenderer;
class SpriteRenderer;
}  // namespace engine
namespace com::bramvik::tools::GridSystem {
class GridObject;
}

class CharacterBehaviour : public engine::Component {
  public:
    CharacterStatus* characterStatus = nullptr;
    engine::Ref<engine::Transform> characterCenter;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::SpriteRenderer> statusEmojiField;
    engine::Ref<engine::SpriteRenderer> statusFieldText;
    engine::Ref<engine::SceneObject> characterMeshParent;
    engine::Ref<engine::SkinnedMeshRenderer> characterMesh;
    engine::Hook onChangeToGood;
    engine::Hook onChangeToBad;
    bool debugEvents = false;
    std::string currentStatusName;

    bool satisfied() const { return currentCompatibility; }
    CharacterStatus* currentAssignedStatus() const { return characterStatus; }
    NegatingStatus* currentStatus() const { return currentNegatingStatus; }
    bool frozen() const { return freezeCollision; }

    void SetNewStatus(CharacterStatus* rndStatus) { characterStatus = rndStatus; }
    // Bound to the character's relocation-success hook: forget, freeze, move, re-evaluate.
    void RelocateNow(com::bramvik::tools::GridSystem::GridObject* gridObject);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    bool EnteredMember(engine::Collider& other);
    bool ExitedMember(engine::Collider& other);
    // The object's behaviour when it counts for this character; a leaving object may
    // already be switched off, so the release looks on inactive objects too.
    ObjectBehaviour* CountedObject(engine::Collider& other, bool includeInactive) const;
    static std::uint64_t Key(engine::ObjectHandle handle);
    void Reevaluate();
    void UpdateFeeling();
    void ConfirmAnimation();
    engine::Routine DelayRefresh();
    static bool IsInLayerMask(const engine::SceneObject& object, std::uint32_t mask);
    static GameVariables& gameVariables();

    NegatingStatus* currentNegatingStatus = nullptr;
    bool currentCompatibility = false;
    std::vector<engine::Ref<ObjectBehaviour>> currentObjects;
    // The handles of currentObjects: every stay asks whether its object is already there.
    std::unordered_set<std::uint64_t> collected_;
    bool freezeCollision = false;
    engine::Ref<LevelWinHandler> levelWinHandler;
};
