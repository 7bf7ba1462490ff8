/*
 * Decides whether a character feels good or bad from the objects touching its trigger. Trigger
 * callbacks pass through CountedObject, which filters by layer and status, and update
 * currentObjects and its key set collected_ together; a change leads to Reevaluate, which picks
 * the best status and calls UpdateFeeling to fire events, animation, tint and the win handler's
 * flag. Update then keeps the animator on the state that fits the feeling. RelocateNow empties
 * both collections and pauses collision handling for a while after a move.
 */
#include "game/GameLogic/CharacterBehaviour.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"

using engine::Log;

GameVariables& CharacterBehaviour::gameVariables() {
    // Read on every use; a missing settings asset fails the step that needs it.
    GameVariables* settings = GameVariables::Default();
    if (!settings)
        throw engine::MissingReference("the settings asset Settings/DefaultSettings is absent");
    return *settings;
}

// Layer 3 gives the bit 8: a mask of 12 contains it (12 & 8 is 8), a mask of 4 does not.
bool CharacterBehaviour::IsInLayerMask(const engine::SceneObject& object, std::uint32_t mask) {
    return static_cast<std::int32_t>(mask & (std::uint32_t{1} << object.layer())) > 0;
}

void CharacterBehaviour::Awake() {
    // Found here because Start already uses the handler, through UpdateFeeling.
    levelWinHandler = FindObjectOfType<LevelWinHandler>();
}

void CharacterBehaviour::Start() {
    currentNegatingStatus = nullptr;
    currentCompatibility = false;
    // Checked once up front, as UpdateFeeling dereferences the status without a test of its own.
    if (!characterStatus)
        throw engine::MissingReference("the field 'characterStatus' (CharacterStatus) is absent");
    if (statusEmojiField) statusEmojiField->sprite = characterStatus->statusEmoji;
    if (statusFieldText) statusFieldText->sprite = characterStatus->statusText;
    characterMesh = characterMeshParent
                        ? characterMeshParent->GetComponentInChildren<engine::SkinnedMeshRenderer>()
                        : nullptr;
    // Compatibility was just set to false, so a character starts out feeling bad: the bad event
    // fires and the status clip plays.
    UpdateFeeling();
}

void CharacterBehaviour::Update() {
    currentStatusName = currentNegatingStatus ? currentNegatingStatus->statusID : "";
    ConfirmAnimation();
}

// Returns the object's behaviour only if its layer is in the mask, it carries a negating status
// and this character's status lists that status; otherwise null, and the contact is ignored.
ObjectBehaviour* CharacterBehaviour::CountedObject(engine::Collider& other,
                                                   bool includeInactive) const {
    engine::SceneObject& object = other.gameObject();
    if (!IsInLayerMask(object, gameVariables().negatingStatusMask.value)) return nullptr;
    ObjectBehaviour* behaviour = object.GetComponentInChildren<ObjectBehaviour>(includeInactive);
    if (!behaviour || !behaviour->negatingStatus) return nullptr;
    if (!characterStatus || !characterStatus->StatusInList(behaviour->negatingStatus))
        return nullptr;
    return behaviour;
}

// Packs both parts of a handle into one number, index in the high 32 bits: index 2 with generation
// 5 gives 8589934597. The shift binds tighter than the or.
std::uint64_t CharacterBehaviour::Key(engine::ObjectHandle handle) {
    return std::uint64_t{handle.index} << 32 | handle.generation;
}

bool CharacterBehaviour::EnteredMember(engine::Collider& other) {
    ObjectBehaviour* behaviour = CountedObject(other, false);
    if (!behaviour) return false;
    const engine::Ref<ObjectBehaviour> ref(behaviour);
    // The insert fails for a key already held, so an object that stays in the trigger is added,
    // and reported as new, just once.
    if (!collected_.insert(Key(ref.handle())).second) return false;
    currentObjects.push_back(ref);
    return true;
}

bool CharacterBehaviour::ExitedMember(engine::Collider& other) {
    // Inactive objects are included here, unlike on entry, so one switched off while touching can
    // still be found and removed.
    ObjectBehaviour* behaviour = CountedObject(other, true);
    if (!behaviour) return false;
    // The leaving object may already be destroyed: its entry compares by identity.
    const engine::ObjectHandle handle = static_cast<engine::Object*>(behaviour)->handle();
    if (collected_.erase(Key(handle)) == 0) return false;
    std::erase_if(currentObjects, [&](const engine::Ref<ObjectBehaviour>& entry) {
        return entry.handle() == handle;
    });
    return true;
}

void CharacterBehaviour::OnTriggerStay(engine::Collider& other) {
    // Working from the stay callback lets an object that arrived during a freeze be picked up once
    // the freeze ends.
    if (!freezeCollision && EnteredMember(other)) Reevaluate();
}

void CharacterBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!freezeCollision && ExitedMember(other)) Reevaluate();
}

void CharacterBehaviour::Reevaluate() {
    std::vector<ObjectBehaviour*> objects;
    // Entries whose object no longer resolves are skipped, so they have no say in the choice.
    for (const auto& entry : currentObjects)
        if (ObjectBehaviour* object = entry.get()) objects.push_back(object);
    NegatingStatus* best = ObjectBehaviour::GetBestStatus(objects);
    if (!best) {
        currentNegatingStatus = nullptr;
        currentCompatibility = false;
        UpdateFeeling();
        return;
    }
    // The same status ID as before means no change of feeling, so events, effects and animation do
    // not fire again for another object of that status.
    if (currentNegatingStatus && currentNegatingStatus->statusID == best->statusID) return;
    currentNegatingStatus = best;
    currentCompatibility = characterStatus->StatusIsCompatible(best);
    UpdateFeeling();
}

void CharacterBehaviour::UpdateFeeling() {
    CharacterStatus& status = *characterStatus;
    engine::Material* material = characterMesh ? characterMesh->material() : nullptr;
    if (currentCompatibility) {
        if (debugEvents) Log::Info("Good");
        onChangeToGood.Invoke();
        if (characterAnimator) characterAnimator->Play(status.statusRemovedAnimationClip);
        UIFXCaller::instance.get()->CallEffect(UIFXCaller::Effect::HeartFaces);
        // White undoes the tint that the bad branch puts on the material.
        if (status.applyTint && material) material->color = glm::vec4(1.0f);
    } else {
        if (debugEvents) Log::Info("Bad");
        onChangeToBad.Invoke();
        if (characterAnimator) characterAnimator->Play(status.statusAnimationClip);
        if (status.applyTint && material) material->color = status.tintOfStatus;
    }
    // Logs just the last part of the path: "A/B" gives "B". With no slash, rfind returns npos, and
    // npos + 1 wraps to 0, which keeps the whole path.
    const std::string& path = status.resourcePath;
    Log::Info("A character with the status {} has had his state change to {}",
              path.substr(path.rfind('/') + 1),
              currentCompatibility ? "Satisfaction" : "Feeling bad");
    levelWinHandler->shouldUpdate = true;
}

void CharacterBehaviour::ConfirmAnimation() {
    if (!characterAnimator || !characterStatus) return;
    const std::string& state = characterStatus->AnimationClipName(currentCompatibility);
    // Asked every frame: most frames the state already plays.
    if (characterAnimator->currentState() == state) return;
    // A state name the animator lacks is passed over, leaving the present animation running.
    if (characterAnimator->HasState(state)) characterAnimator->Play(state);
}

void CharacterBehaviour::RelocateNow(com::bramvik::tools::GridSystem::GridObject* gridObject) {
    StartCoroutine(DelayRefresh());
    // Both collections must be emptied together: a key left in collected_ would make EnteredMember
    // refuse that object at the new place.
    currentObjects.clear();
    collected_.clear();
    engine::Ref<com::bramvik::tools::GridSystem::GridObject> grid(gridObject);
    // The character is put on its grid object's current point before the feeling is worked out
    // again.
    transform().SetPosition(grid->currentPoint().Require().point());
    Reevaluate();
}

engine::Routine CharacterBehaviour::DelayRefresh() {
    freezeCollision = true;
    // Trigger callbacks are ignored until this wait, whose length comes from the settings asset,
    // is over.
    co_await engine::WaitForSeconds(gameVariables().characterUpdateDelay);
    freezeCollision = false;
}
