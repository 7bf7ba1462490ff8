/*
 * Loads scenes behind a black cover and fades out the splash at launch. The first loader stays
 * alive across scene changes, and later ones destroy themselves in Awake. LoadSceneAsync loads the
 * game scene, adds a level scene to it, makes the game scene active and starts the cover's fade.
 * The cover is switched off only after ShowGameSplash, started once in Start, has set
 * gameSplashLoaded.
 */
#include "game/Utils/Loader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/BuildList.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/Utils/AdController.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/LevelManager.h"

using engine::LoadSceneMode;
using engine::SceneManager;

namespace {

// The level that sets itself up at random, once the authored list has been played.
constexpr const char* kRandomLevelScene = "Level_X";
// Fades are counted in frames, not seconds: at 60 frames a second the cover takes half a second
// and the splash one second.
constexpr int kCoverFadeFrames = 30;
constexpr int kSplashFadeFrames = 60;
constexpr float kSplashDelaySeconds = 1;

// The images are used after the launch scene has gone: their hierarchy goes with the loader.
void KeepWithLoader(const engine::Ref<engine::Image>& image, const engine::SceneObject& loader) {
    if (!image) return;
    engine::SceneObject& root = image->transform().root().gameObject();
    // An image under the loader moves with it, and a root that is already persistent needs no
    // second move, as when both images share one.
    if (&root == &loader || &root.scene() == &engine::World::Get().persistentScene()) return;
    engine::World::Get().DontDestroyOnLoad(root);
}

}  // namespace

void Loader::Awake() {
    if (Loader* first = instance.get().get(); first && first != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    engine::World::Get().DontDestroyOnLoad(gameObject());
    KeepWithLoader(LoadingImage, gameObject());
    KeepWithLoader(splashImage, gameObject());
}

void Loader::Start() {
    StartCoroutine(LoadSceneAsync());
    StartCoroutine(ShowGameSplash());
}

int Loader::currentSceneIndex() const {
    return com::bramvik::template_::LevelManager::GetCurrentLevel();
}

int Loader::currentAdCounter() const {
    return engine::Preferences::GetInt(PREFS_ADCOUNTER, 0);
}

void Loader::LoadNextGame() {
    LoadGame(false);
}

void Loader::RestartGame() {
    LoadGame(true);
}

void Loader::LoadGame(bool restart) {
    isRestart = restart;
    // From here on the work goes through the surviving instance, so the routine belongs to an
    // object that outlives the scene change.
    Loader& loader = instance.get().Require();
    loader.EnableLoadingImage();
    loader.StartCoroutine(loader.LoadSceneAsync());
    loader.AddToAdCounter();
}

void Loader::AddToAdCounter() {
    const int counter = currentAdCounter();
    engine::Log::Info("CAA: {}", counter);
    // The counter alternates: 0 becomes 1 without an advert, and 1 goes back to 0 and asks for
    // one, so every second load does. The reset happens even when there is no controller.
    if (counter >= 1) {
        engine::Preferences::SetInt(PREFS_ADCOUNTER, 0);
        if (com::bramvik::ad::AdController* ads = com::bramvik::ad::AdController::Instance())
            ads->ShowAd();
    } else {
        engine::Preferences::SetInt(PREFS_ADCOUNTER, counter + 1);
    }
}

// The topmost object above the cover, short of the loader's own: hiding it must not stop
// the loader's routines.
engine::SceneObject& Loader::CoverRoot() const {
    engine::Transform* root = &LoadingImage->transform();
    // For loader, canvas, panel, image the climb stops at the canvas; in a hierarchy apart from
    // the loader it ends at the topmost object.
    while (root->parent() && &root->parent()->gameObject() != &gameObject())
        root = root->parent();
    return root->gameObject();
}

void Loader::EnableLoadingImage() {
    // The previous fade left alpha near 0, so full black has to be restored before the cover is
    // shown.
    LoadingImage->color = {0, 0, 0, 1};
    CoverRoot().SetActive(true);
}

std::string Loader::ChooseLevelScene() {
    int index = currentSceneIndex();
    // With three names, indexes 0 to 2 use the list, and 3 or more go to the random level.
    if (index >= static_cast<int>(sceneNames.size())) return kRandomLevelScene;
    if (!engine::BuildList::Contains(sceneNames[index])) {
        // The stored progress names a level this build cannot load: start over.
        engine::Preferences::DeleteKey(GameConst::PREFS_CURRENT_LEVEL);
        // With the key gone the index reads as 0, so the first listed scene is returned.
        index = currentSceneIndex();
    }
    return sceneNames[index];
}

engine::Routine Loader::LoadSceneAsync() {
    EnableLoadingImage();
    // Single mode replaces the loaded scenes, so this load must finish before the level is added,
    // or the level would be dropped.
    const engine::AsyncOperation gameLoad =
        SceneManager::LoadSceneAsync(gameSceneName, LoadSceneMode::Single);
    co_await gameLoad;
    if (!sceneNames.empty()) {
        const engine::AsyncOperation levelLoad =
            SceneManager::LoadSceneAsync(ChooseLevelScene(), LoadSceneMode::Additive);
        co_await levelLoad;
    }
    if (engine::Scene* game = SceneManager::GetSceneByName(gameSceneName))
        SceneManager::SetActiveScene(*game);
    else
        engine::Log::Error("Loader: the game scene '{}' is not loaded and cannot be made active",
                           gameSceneName);
    StartCoroutine(DisableLoadingImage());
}

engine::Routine Loader::DisableLoadingImage() {
    const glm::vec4 step(0, 0, 0, 1.0f / kCoverFadeFrames);
    for (int i = 0; i < kCoverFadeFrames; ++i) {
        LoadingImage->color -= step;
        co_await engine::NextFrame{};
    }
    // Waits for the splash on the first load; on later loads the flag is already set and the cover
    // goes off at once.
    for (;;) {
        if (gameSplashLoaded) {
            CoverRoot().SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Loader::ShowGameSplash() {
    co_await engine::WaitForSeconds(kSplashDelaySeconds);
    frame = kSplashFadeFrames;
    const glm::vec4 step(0, 0, 0, 1.0f / kSplashFadeFrames);
    for (;;) {
        if (frame > 0) {
            frame--;
            splashImage->color -= step;
            // What the splash shows on top of itself (a title, a picture) fades with it.
            for (engine::Graphic* shown :
                 splashImage->gameObject().GetComponentsInChildren<engine::Graphic>())
                if (shown != splashImage.get())
                    shown->color.w = std::max(0.0f, shown->color.w - step.w);
            co_await engine::NextFrame{};
        } else {
            splashImage->gameObject().SetActive(false);
            // Lets DisableLoadingImage leave its waiting loop; it is set after the splash is
            // hidden, so the cover never goes first.
            gameSplashLoaded = true;
            co_return;
        }
    }
}
