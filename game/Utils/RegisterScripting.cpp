/*
 * Describes the scripting helpers to the data layer in four groups, run one after another by the
 * single public function at the end. TypeRegistry receives the components, records, enums and one
 * asset type, with a text name for each registered field; MethodRegistry receives the methods that
 * hooks can call by component and method name. The groups share no local state, and none names a
 * type that another one registers. A new helper needs its type entry here, and a method entry as
 * well if hooks are to reach it.
 */
#include "game/Utils/RegisterScripting.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/GameLogic/CameraCenterFollow.h"
#include "game/Utils/BillboardSprite.h"
#include "game/Utils/ChildrenPrefixer.h"
#include "game/Utils/CopyCameraOrthoZoom.h"
#include "game/Utils/EventSequencer.h"
#include "game/Utils/IgnoreParentRotation.h"
#include "game/Utils/LightingEnvironmentSettings.h"
#include "game/Utils/LightingInitializer.h"
#include "game/Utils/LockTransformAxis.h"
#include "game/Utils/Note.h"
#include "game/Utils/SceneObjectAttacher.h"
#include "game/Utils/SimpleSceneObjectGrid.h"
#include "game/Utils/TweenToLocation.h"
#include "game/Utils/TweenVirtualCamZoom.h"
#include "game/Utils/WaitEvent.h"

using engine::MethodRegistry;
using engine::TypeRegistry;

namespace {

// Covers the sequencer with its step record, and the delayed event. A step is a plain record, not
// a component, so it goes through RegisterRecord and has no methods of its own to register.
void RegisterSequencing() {
    using Step = EventSequencer::EventSequence;
    // The text name carries the outer type's name in front, as the nested C++ type does, which
    // keeps it apart from a record of the same short name elsewhere. The nested types registered
    // further down follow the same pattern.
    TypeRegistry::RegisterRecord<Step>("EventSequencer.EventSequence")
        .Field("id", &Step::id)
        .Field("sequenceEvent", &Step::sequenceEvent)
        .Field("timeDuringSequence", &Step::timeDuringSequence)
        .Field("onExit", &Step::onExit);
    TypeRegistry::RegisterComponent<EventSequencer>("EventSequencer")
        .Field("logTimer", &EventSequencer::logTimer)
        .Field("eventSequences", &EventSequencer::eventSequences);
    MethodRegistry::Add<EventSequencer>("EventSequencer", "BeginSequence",
                                        &EventSequencer::BeginSequence);
    TypeRegistry::RegisterComponent<WaitEvent>("WaitEvent").Field("Event", &WaitEvent::Event);
    // The types listed after the component are the arguments a hook supplies: one float for
    // PerformEvent, none for CancelWait. They have to agree with the parameters of the method
    // whose address is passed.
    MethodRegistry::Add<WaitEvent, float>("WaitEvent", "PerformEvent", &WaitEvent::PerformEvent);
    MethodRegistry::Add<WaitEvent>("WaitEvent", "CancelWait", &WaitEvent::CancelWait);
}

// Covers the position tween and the virtual camera zoom. Each enum and record is entered ahead of
// the component that declares it; keep to that order when adding one.
void RegisterTweening() {
    using Move = TweenToLocation::TweenData;
    // Each pair joins a text name to an enumerator. An enumerator added in C++ has no text name
    // until a pair is added here, and the compiler does not point out the omission.
    TypeRegistry::RegisterEnum<TweenToLocation::Space>(
        "TweenToLocation.Space", {{"WorldSpace", TweenToLocation::Space::WorldSpace},
                                  {"Local", TweenToLocation::Space::Local}});
    TypeRegistry::RegisterEnum<Move::TweenTargetType>(
        "TweenToLocation.TweenData.TweenTargetType",
        {{"Transform", Move::TweenTargetType::Transform},
         {"Vector", Move::TweenTargetType::Vector}});
    // One entry of the tween list. Its two own enums, for Type and space, are entered just above;
    // the events at its start and end are ordinary fields beside the target and the timing.
    TypeRegistry::RegisterRecord<Move>("TweenToLocation.TweenData")
        .Field("overridePassenger", &Move::overridePassenger)
        .Field("passenger", &Move::passenger)
        .Field("Type", &Move::Type)
        .Field("target", &Move::target)
        .Field("positionVector", &Move::positionVector)
        .Field("duration", &Move::duration)
        .Field("delay", &Move::delay)
        .Field("space", &Move::space)
        .Field("ease", &Move::ease)
        .Field("startEvent", &Move::startEvent)
        .Field("endEvent", &Move::endEvent);
    TypeRegistry::RegisterComponent<TweenToLocation>("TweenToLocation")
        .Field("ObjectToMove", &TweenToLocation::ObjectToMove)
        .Field("tweenDatas", &TweenToLocation::tweenDatas)
        .Field("testerIndex", &TweenToLocation::testerIndex);
    // TweenTo takes an int from the hook, while TweenAll takes nothing, so a hook bound to
    // TweenAll needs no argument.
    MethodRegistry::Add<TweenToLocation, int>("TweenToLocation", "TweenTo",
                                              &TweenToLocation::TweenTo);
    MethodRegistry::Add<TweenToLocation>("TweenToLocation", "TweenAll", &TweenToLocation::TweenAll);

    TypeRegistry::RegisterEnum<TweenVirtualCamZoom::ZoomType>(
        "TweenVirtualCamZoom.ZoomType",
        {{"Ortho", TweenVirtualCamZoom::ZoomType::Ortho},
         {"Perspective", TweenVirtualCamZoom::ZoomType::Perspective}});
    // Both zoom types share the one zoomTarget field; there is no separate field for each type, so
    // zoomType has to be set along with the number.
    TypeRegistry::RegisterComponent<TweenVirtualCamZoom>("TweenVirtualCamZoom")
        .Field("vCamTarget", &TweenVirtualCamZoom::vCamTarget)
        .Field("zoomTarget", &TweenVirtualCamZoom::zoomTarget)
        .Field("zoomType", &TweenVirtualCamZoom::zoomType)
        .Field("duration", &TweenVirtualCamZoom::duration);
    MethodRegistry::Add<TweenVirtualCamZoom>("TweenVirtualCamZoom", "DoZoomChange",
                                             &TweenVirtualCamZoom::DoZoomChange);
}

// Covers the helpers that adjust a transform or a camera. Those whose editor update does real work
// are also marked with ActsWhileEditing; the others are registered with their fields alone.
void RegisterFollowers() {
    // ActsWhileEditing goes with the component's EditorUpdate override, which locks the axes
    // without looking at WorkInPlayMode. That field therefore governs play only: with it false,
    // the axes are still pinned in the editor.
    TypeRegistry::RegisterComponent<LockTransformAxis>("LockTransformAxis")
        .ActsWhileEditing()
        .Field("PositionX", &LockTransformAxis::PositionX)
        .Field("PositionY", &LockTransformAxis::PositionY)
        .Field("PositionZ", &LockTransformAxis::PositionZ)
        .Field("RotationX", &LockTransformAxis::RotationX)
        .Field("RotationY", &LockTransformAxis::RotationY)
        .Field("RotationZ", &LockTransformAxis::RotationZ)
        .Field("RotationW", &LockTransformAxis::RotationW)
        .Field("ScaleX", &LockTransformAxis::ScaleX)
        .Field("ScaleY", &LockTransformAxis::ScaleY)
        .Field("ScaleZ", &LockTransformAxis::ScaleZ)
        .Field("WorkInPlayMode", &LockTransformAxis::WorkInPlayMode);
    // Marked like LockTransformAxis and for the same reason: its EditorUpdate attaches regardless
    // of workInPlayMode.
    TypeRegistry::RegisterComponent<SceneObjectAttacher>("SceneObjectAttacher")
        .ActsWhileEditing()
        .Field("parent", &SceneObjectAttacher::parent)
        .Field("useParentLastChild", &SceneObjectAttacher::useParentLastChild)
        .Field("offset", &SceneObjectAttacher::offset)
        .Field("workInPlayMode", &SceneObjectAttacher::workInPlayMode);
    TypeRegistry::RegisterComponent<IgnoreParentRotation>("IgnoreParentRotation")
        .Field("parent", &IgnoreParentRotation::parent)
        .Field("local", &IgnoreParentRotation::local);
    // Its steps would do nothing outside play, so it is not declared as acting while editing.
    TypeRegistry::RegisterComponent<BillboardSprite>("BillboardSprite")
        .Field("mainCamera", &BillboardSprite::mainCamera)
        .Field("main", &BillboardSprite::main);
    TypeRegistry::RegisterComponent<CopyCameraOrthoZoom>("CopyCameraOrthoZoom")
        .Field("thisCamera", &CopyCameraOrthoZoom::thisCamera)
        .Field("sourceCamera", &CopyCameraOrthoZoom::sourceCamera);
    // No fields are given, so the data layer learns only the component's name. LightingInitializer
    // is entered the same way in the next group.
    TypeRegistry::RegisterComponent<CameraCenterFollow>("CameraCenterFollow");
}

// Covers the grid with its three enums, the child renamer, the note and the two lighting types.
void RegisterLayout() {
    using G = SimpleSceneObjectGrid;
    TypeRegistry::RegisterEnum<G::GridDirection>("SimpleSceneObjectGrid.GridDirection",
                                                 {{"Blue", G::GridDirection::Blue},
                                                  {"Red", G::GridDirection::Red},
                                                  {"Green", G::GridDirection::Green}});
    // The seven names cover the enum's values 0 to 6, single axes first, then pairs, then All. The
    // colours stand for axes as in the grid's own code, so BlueGreen locks Z and Y.
    TypeRegistry::RegisterEnum<G::LockedAxis>("SimpleSceneObjectGrid.LockedAxis",
                                              {{"Blue", G::LockedAxis::Blue},
                                               {"Red", G::LockedAxis::Red},
                                               {"Green", G::LockedAxis::Green},
                                               {"BlueRed", G::LockedAxis::BlueRed},
                                               {"BlueGreen", G::LockedAxis::BlueGreen},
                                               {"RedGreen", G::LockedAxis::RedGreen},
                                               {"All", G::LockedAxis::All}});
    TypeRegistry::RegisterEnum<G::Alignment>(
        "SimpleSceneObjectGrid.Alignment",
        {{"Centered", G::Alignment::Centered}, {"Sided", G::Alignment::Sided}});
    // The grid's public children list is left out on purpose of this chain: each layout clears it
    // and fills it again from the transform, so a stored value would not outlast the first one.
    TypeRegistry::RegisterComponent<G>("SimpleSceneObjectGrid")
        .ActsWhileEditing()
        .Field("workInPlayMode", &G::workInPlayMode)
        .Field("direction", &G::direction)
        .Field("lockedAxis", &G::lockedAxis)
        .Field("alignment", &G::alignment)
        .Field("spacing", &G::spacing)
        .Field("flip", &G::flip)
        .Field("prefix", &G::prefix);
    // Acts only when its operations are called (editor buttons, hooks).
    TypeRegistry::RegisterComponent<ChildrenPrefixer>("ChildrenPrefixer")
        .Field("prefix", &ChildrenPrefixer::prefix);
    // Both operations are hook methods without arguments; the text they work with comes from the
    // component's prefix field.
    MethodRegistry::Add<ChildrenPrefixer>("ChildrenPrefixer", "AddPrefix",
                                          &ChildrenPrefixer::AddPrefix);
    MethodRegistry::Add<ChildrenPrefixer>("ChildrenPrefixer", "RemovePrefix",
                                          &ChildrenPrefixer::RemovePrefix);
    TypeRegistry::RegisterComponent<Note>("Note").Field("noteField", &Note::noteField);
    // The only type in these groups entered with RegisterAsset: it is a set of lighting values
    // held as an asset, not a component on a scene object.
    TypeRegistry::RegisterAsset<LightingEnvironmentSettings>("LightingEnvironmentSettings")
        .Field("skyboxMaterial", &LightingEnvironmentSettings::skyboxMaterial)
        .Field("realtimeShadowColor", &LightingEnvironmentSettings::realtimeShadowColor)
        .Field("lightSourceTag", &LightingEnvironmentSettings::lightSourceTag)
        .Field("lightEmissionColor", &LightingEnvironmentSettings::lightEmissionColor)
        .Field("lightIntensity", &LightingEnvironmentSettings::lightIntensity)
        .Field("indirectMultiplier", &LightingEnvironmentSettings::indirectMultiplier);
    TypeRegistry::RegisterComponent<LightingInitializer>("LightingInitializer");
}

}  // namespace

// Runs the four groups. A group added above has no effect until it is called here, since they are
// all local to this source.
void RegisterScripting() {
    RegisterSequencing();
    RegisterTweening();
    RegisterFollowers();
    RegisterLayout();
}
