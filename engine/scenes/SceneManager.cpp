/*
 * Queues scene loads and completes them at a fixed step of the world's frame. LoadScene and
 * LoadSceneAsync only record a request with the frame it is due in; CompleteDueLoads, which
 * Install hooks into the world, takes out the due ones and passes each to LoadNow, then marks its
 * operation done. LoadNow does the real work and may also be called directly.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace engine {

void AsyncOperation::await_suspend(Routine::Handle waiting) const {
    // The wait holds its own reference to the shared state, so it doesn't depend on this
    // AsyncOperation staying alive.
    auto state = state_;
    waiting.promise().wait = {Time::frameCount() + 1, 0, [state] { return state->done; }};
}

bool SceneManager::Refuse(std::string_view name) {
    if (BuildList::Contains(name)) return false;
    Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return true;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (Refuse(name)) return;
    requests_.push_back({std::string(name), mode, Time::frameCount(), {}});
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    // Asked in frame 10, this load is due in frame 11, where LoadScene's would be due in frame 10.
    // The queued copy and the returned operation share one state, so completing the first shows in
    // the second.
    Request request{std::string(name), mode, Time::frameCount() + 1, {}};
    if (Refuse(name)) {
        request.operation.state_->done = true;  // a routine waiting on it goes on
        return request.operation;
    }
    requests_.push_back(request);
    return request.operation;
}

void SceneManager::CompleteDueLoads() {
    // Loads asked for while completing these wait for a later frame.
    std::vector<Request> due;
    std::vector<Request> later;
    for (Request& request : requests_)
        (request.dueFrame <= Time::frameCount() ? due : later).push_back(request);
    // The queue is replaced before the first load runs, so a sceneLoaded listener asking for
    // another load appends to requests_, not to the list being walked.
    requests_ = std::move(later);
    for (Request& request : due) {
        LoadNow(request.name, request.mode);
        // Set even when LoadNow returned none, so a waiting routine never hangs on a refused load.
        request.operation.state_->done = true;
    }
}

Scene* SceneManager::LoadNow(std::string_view name, LoadSceneMode mode) {
    if (Refuse(name)) return nullptr;
    // A build list names scenes, never places: a name that leads out of the scenes folder
    // (a copied or hand-made assets folder) is refused like any other path that does.
    const std::filesystem::path path =
        Resources::Inside(Resources::AssetsRoot() / "Scenes", std::string(name) + ".json");
    if (path.empty()) {
        Log::Error("Scene '{}' couldn't be loaded because its file would leave the scenes folder",
                   name);
        return nullptr;
    }
    World& world = World::Get();
    if (mode == LoadSceneMode::Single)
        while (!world.scenes().empty())
            world.UnloadScene(*world.scenes().back());
    const std::string file = "Scenes/" + std::string(name) + ".json";
    const JsonDocument document = JsonDocument::Load(path, file);
    // An unreadable document is logged, but the load goes on: an empty scene is created and
    // sceneLoaded still fires.
    if (!document.ok()) Log::Error("{}: {}", file, document.error());
    Scene& scene = world.CreateScene(std::string(name));
    if (mode == LoadSceneMode::Single) world.SetActiveScene(scene);
    world.BeginBatch();
    const std::vector<SceneObject*> roots =
        document.ok() ? SceneLoader::Build(document, scene) : std::vector<SceneObject*>{};
    // Ends the batch before sceneLoaded fires, so listeners run after the new roots have been
    // handed to the world.
    world.EndBatch(roots);
    sceneLoaded.Invoke(scene, mode);
    return &scene;
}

Scene* SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}
void SceneManager::SetActiveScene(Scene& scene) {
    World::Get().SetActiveScene(scene);
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
    return World::Get().FindScene(name);
}
int SceneManager::sceneCount() {
    return static_cast<int>(World::Get().scenes().size());
}

void SceneManager::Install() {
    World::Get().sceneLoadStep = &SceneManager::CompleteDueLoads;
    // Install may be called repeatedly; the flag keeps the reset action, which drops queued loads,
    // registered once.
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        Statics::OnReset([] { requests_.clear(); });
    }
}

}  // namespace engine
