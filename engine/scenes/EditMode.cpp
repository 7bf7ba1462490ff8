#include "engine/scenes/EditMode.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ObjectOrigin.h"
#include "engine/scenes/SceneManager.h"

namespace engine {

Scene* EditMode::Open(std::string_view name) {
    World& world = World::Get();
    if (playing()) Stop();
    world.SetEditing(true);
    return SceneManager::LoadNow(name, LoadSceneMode::Single);
}

Scene* EditMode::Open(std::string_view name, JsonDocument document) {
    World& world = World::Get();
    if (playing()) Stop();
    world.SetEditing(true);
    return SceneManager::LoadDocumentNow(name, std::move(document), LoadSceneMode::Single);
}

void EditMode::Update() {
    assert(World::Get().editing() && "EditMode::Update outside edit mode");
    World::Get().EditorFrame();
}

bool EditMode::playing() {
    return !World::Get().scenesAside().empty();
}

void EditMode::Play(std::string_view hostScene) {
    World& world = World::Get();
    if (!world.editing() || playing()) return;
    std::size_t activeIndex = 0;
    for (std::size_t i = 0; i < world.scenes().size(); ++i)
        if (world.scenes()[i].get() == world.activeScene()) activeIndex = i;
    world.SetScenesAside();
    world.SetEditing(false);
    const bool hosted =
        !hostScene.empty() && SceneManager::LoadNow(hostScene, LoadSceneMode::Single);
    const auto& edited = world.scenesAside();
    for (std::size_t i = 0; i < edited.size(); ++i) {
        Scene& scene = world.CreateScene(edited[i]->name());
        if (i == activeIndex && !hosted) world.SetActiveScene(scene);
        InstantiateRoots(edited[i]->roots(), scene);
        SceneManager::sceneLoaded.Invoke(
            scene, i == 0 && !hosted ? LoadSceneMode::Single : LoadSceneMode::Additive);
    }
}

void EditMode::Stop() {
    World& world = World::Get();
    if (!playing()) return;
    // Play's scenes and whatever it kept across loads: every OnDisable and OnDestroy runs.
    world.UnloadEverything();
    world.BringScenesBack();
    // The statics (input gate, state events, instances, tweens) and game time as they
    // were before play: editing runs none of them, so that is as at launch. What the loader
    // wrote down of the edited objects (ids, placements) is no game state and stays.
    ObjectOrigin::Records origins = ObjectOrigin::All();
    Statics::ResetAll();
    ObjectOrigin::PutBack(std::move(origins));
    Time::Reset();
    world.SetEditing(true);
}

void EditMode::Close() {
    World& world = World::Get();
    Stop();
    world.UnloadEverything();
    world.SetEditing(false);
}

}  // namespace engine
