#pragma once
// Loads scenes by name from the build list (assets/Scenes/NAME.json), in place of every
// loaded scene or added to them. A load never takes effect inside its caller: a
// synchronous one completes at the end of the frame it was asked in (frame step 8), an
// asynchronous one at the end of the next frame, so that frame counts never vary.
// Completing a single load: the old scenes are torn down (all but the persistent
// objects get OnDisable and OnDestroy), the new scene is built and becomes the active
// scene, Awake and OnEnable run, then sceneLoaded fires; Start comes next frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/StaticEvent.h"
#include "engine/routines/Routine.h"

namespace engine {

class JsonDocument;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The progress of an asynchronous load; a routine can co_await it.
class AsyncOperation {
  public:
    bool isDone() const { return state_->done; }
    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}

  private:
    friend class SceneManager;
    struct State {
        bool done = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class SceneManager {
  public:
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(std::string_view name,
                                         LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();

    // Fires after each completed load, with the scene and how it was loaded.
    static inline StaticEvent<Scene&, LoadSceneMode> sceneLoaded{"sceneLoaded"};

    // Frame step 8: completes the loads that are due. Installed into the world's frame.
    static void CompleteDueLoads();
    // Builds and completes a load now; for front ends starting a run, not for game code.
    static Scene* LoadNow(std::string_view name, LoadSceneMode mode);
    // The same for a scene given as a parsed document under a name of its own (a level
    // generated in code); the build list is not asked.
    static Scene* LoadDocumentNow(std::string_view name, JsonDocument document, LoadSceneMode mode);
    static void Install();

  private:
    struct Request {
        std::string name;
        LoadSceneMode mode;
        std::int64_t dueFrame;
        AsyncOperation operation;
    };
    static bool Refuse(std::string_view name);
    static inline std::vector<Request> requests_;
};

}  // namespace engine
