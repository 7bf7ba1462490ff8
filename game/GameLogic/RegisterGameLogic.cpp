/*
 * Binds the game-logic types to the string names under which the registries know them. Records,
 * shared assets and scene components go to the type registry with their fields, and the methods
 * that can be called by name go to the method registry. Each field pairs a string with a member
 * pointer, and throughout this function the string equals the member's own name. Nothing is
 * created or run here: the calls only fill the two registries.
 */
#include "game/GameLogic/RegisterGameLogic.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/FeelingEffect.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/Utils/DragAndDrop/GridObject.h"
#include "game/Utils/DragAndDrop/GridPoint.h"
#include "game/Utils/EventHookInvoker.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

// The two records come first, then the three assets, then the six components, and a component's
// fields are registered before its methods. A type's methods repeat its registered name as a plain
// string, so renaming a type means changing that string in its method entries too.
void RegisterGameLogic() {
    // The compiler checks the member pointers but not the strings. Renaming a member breaks the
    // build here, while a mistyped string still compiles and registers the field under the wrong
    // name.
    TypeRegistry::RegisterRecord<EffectSetting>("EffectSetting")
        .Field("effectEndValue", &EffectSetting::effectEndValue)
        .Field("effectDuration", &EffectSetting::effectDuration)
        .Field("effectEase", &EffectSetting::effectEase);
    // The field names are the same as in EffectSetting, yet the chain can't be shared: each member
    // pointer belongs to its own class, and the record name keeps the two sets apart.
    TypeRegistry::RegisterRecord<EffectSettingFloat>("EffectSettingFloat")
        .Field("effectEndValue", &EffectSettingFloat::effectEndValue)
        .Field("effectDuration", &EffectSettingFloat::effectDuration)
        .Field("effectEase", &EffectSettingFloat::effectEase);
    // RoomsHandler reads three of these values: fromLoader decides whether it waits for a loaded
    // level scene or uses the active one, aspectRatioReference is the aspect at which a room's
    // zoom applies unchanged, and maximumZoom caps the resulting lens size.
    TypeRegistry::RegisterAsset<GameVariables>("GameVariables")
        .Field("draggablesMask", &GameVariables::draggablesMask)
        .Field("negatingStatusMask", &GameVariables::negatingStatusMask)
        .Field("winScreenDelay", &GameVariables::winScreenDelay)
        .Field("characterUpdateDelay", &GameVariables::characterUpdateDelay)
        .Field("aspectRatioReference", &GameVariables::aspectRatioReference)
        .Field("maximumZoom", &GameVariables::maximumZoom)
        .Field("riseFXSlow", &GameVariables::riseFXSlow)
        .Field("riseFXFast", &GameVariables::riseFXFast)
        .Field("scaleOutFX", &GameVariables::scaleOutFX)
        .Field("counterFrequencySlow", &GameVariables::counterFrequencySlow)
        .Field("counterFrequencyFast", &GameVariables::counterFrequencyFast)
        .Field("sliderTweenEffect", &GameVariables::sliderTweenEffect)
        .Field("lowProductivityColor", &GameVariables::lowProductivityColor)
        .Field("medProductivityColor", &GameVariables::medProductivityColor)
        .Field("highProductivityColor", &GameVariables::highProductivityColor)
        .Field("fromLoader", &GameVariables::fromLoader);
    // Bound as data only: like the other two assets here, it gets no entry in the method registry.
    TypeRegistry::RegisterAsset<NegatingStatus>("NegatingStatus")
        .Field("statusID", &NegatingStatus::statusID)
        .Field("statusPriority", &NegatingStatus::statusPriority);
    // A member added to this class becomes known by name only once it is added to this chain; the
    // registry takes nothing from the class beyond the fields listed.
    TypeRegistry::RegisterAsset<CharacterStatus>("CharacterStatus")
        .Field("statusEmoji", &CharacterStatus::statusEmoji)
        .Field("statusText", &CharacterStatus::statusText)
        .Field("applyTint", &CharacterStatus::applyTint)
        .Field("tintOfStatus", &CharacterStatus::tintOfStatus)
        .Field("statusAnimationClip", &CharacterStatus::statusAnimationClip)
        .Field("statusRemovedAnimationClip", &CharacterStatus::statusRemovedAnimationClip)
        .Field("statusFeelingEffect", &CharacterStatus::statusFeelingEffect)
        .Field("compatibleStatuses", &CharacterStatus::compatibleStatuses)
        .Field("incompatibleStatuses", &CharacterStatus::incompatibleStatuses);
    TypeRegistry::RegisterComponent<ObjectBehaviour>("ObjectBehaviour")
        .Field("negatingStatus", &ObjectBehaviour::negatingStatus);
    // The extra template argument is the method's parameter type and has to match its signature.
    // CharacterBehaviour registers a method of the same name below, so it is the type name that
    // tells the two entries apart.
    MethodRegistry::Add<ObjectBehaviour, com::bramvik::tools::GridSystem::GridObject*>(
        "ObjectBehaviour", "RelocateNow", &ObjectBehaviour::RelocateNow);
    TypeRegistry::RegisterComponent<FeelingEffect>("FeelingEffect")
        .Field("onTurnedGood", &FeelingEffect::onTurnedGood)
        .Field("onTurnedBad", &FeelingEffect::onTurnedBad)
        .Field("settleTime", &FeelingEffect::settleTime);
    // With no parameter type after the class, the entry is for a method without arguments.
    MethodRegistry::Add<FeelingEffect>("FeelingEffect", "Good", &FeelingEffect::Good);
    MethodRegistry::Add<FeelingEffect>("FeelingEffect", "Bad", &FeelingEffect::Bad);
    // The field has to be linked in the data before an effect is asked for, since both CallEffect
    // overloads call through it directly.
    TypeRegistry::RegisterComponent<UIFXCaller>("UIFXCaller")
        .Field("fxCaller", &UIFXCaller::fxCaller);
    // CallEffect is overloaded, and the parameter type given here picks the version that takes a
    // string. Without it the address of the method would be ambiguous. The version that takes the
    // enum is not registered, so it can be reached from code only.
    MethodRegistry::Add<UIFXCaller, const std::string&>("UIFXCaller", "CallEffect",
                                                        &UIFXCaller::CallEffect);
    TypeRegistry::RegisterComponent<CharacterBehaviour>("CharacterBehaviour")
        .Field("characterStatus", &CharacterBehaviour::characterStatus)
        .Field("characterCenter", &CharacterBehaviour::characterCenter)
        .Field("characterAnimator", &CharacterBehaviour::characterAnimator)
        .Field("statusEmojiField", &CharacterBehaviour::statusEmojiField)
        .Field("statusFieldText", &CharacterBehaviour::statusFieldText)
        .Field("characterMeshParent", &CharacterBehaviour::characterMeshParent)
        .Field("onChangeToGood", &CharacterBehaviour::onChangeToGood)
        .Field("onChangeToBad", &CharacterBehaviour::onChangeToBad)
        .Field("debugEvents", &CharacterBehaviour::debugEvents);
    // Takes the same argument type as the ObjectBehaviour entry, so a change to the parameter of
    // either method has to be carried into its own registration.
    MethodRegistry::Add<CharacterBehaviour, com::bramvik::tools::GridSystem::GridObject*>(
        "CharacterBehaviour", "RelocateNow", &CharacterBehaviour::RelocateNow);
    // The winHandler field here and the levelStarter field of LevelWinHandler are bound
    // separately, so setting one does not fill in the other.
    TypeRegistry::RegisterComponent<LevelStarter>("LevelStarter")
        .Field("winHandler", &LevelStarter::winHandler);
    MethodRegistry::Add<LevelStarter>("LevelStarter", "BeginLevel", &LevelStarter::BeginLevel);
    // Unlike BeginLevel, this entry carries a float argument, which the caller by name has to
    // supply.
    MethodRegistry::Add<LevelStarter, float>("LevelStarter", "EndLevel", &LevelStarter::EndLevel);
    TypeRegistry::RegisterComponent<LevelWinHandler>("LevelWinHandler")
        .Field("statusField", &LevelWinHandler::statusField)
        .Field("sliderFillColor", &LevelWinHandler::sliderFillColor)
        .Field("slider", &LevelWinHandler::slider)
        .Field("levelStarter", &LevelWinHandler::levelStarter);
    // This and the next entry are two separate switches with the same bool signature. The compiler
    // would not notice if their method pointers were swapped, so keep each string beside its own
    // method.
    MethodRegistry::Add<LevelWinHandler, bool>("LevelWinHandler", "SetShouldWatch",
                                               &LevelWinHandler::SetShouldWatch);
    MethodRegistry::Add<LevelWinHandler, bool>("LevelWinHandler", "SetShouldUpdate",
                                               &LevelWinHandler::SetShouldUpdate);
}
