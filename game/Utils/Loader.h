#pragma once
// Boots the game and loads every level. It sits in the launch scene and survives every
// later load. Behind an opaque black cover it loads the game scene in place of everything,
// adds the current level's scene (from sceneNames by the stored level index, or "Level_X"
// once the index has run past the list), makes the game scene active and fades the cover
// out over 30 frames. At boot a splash fades out over 60 frames after a second, and the
// cover stays until it has. The win and lose screens start the later loads; every second
// one of those shows an interstitial advert, counted across runs.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/routines/Routine.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

class Loader : public engine::Component {
  public:
    // The level scenes in play order: entry i is played when the stored level index is i.
    std::vector<std::string> sceneNames;
    // The cover, opaque black while shown, and the splash shown at boot. Their hierarchies
    // are kept across loads with the loader; the cover is shown and hidden through the root
    // of its hierarchy (or, under the loader's own object, the child that holds it).
    engine::Ref<engine::Image> LoadingImage;
    engine::Ref<engine::Image> splashImage;
    std::string gameSceneName = "GameScene";
    // True while the scenes were loaded by RestartGame, false after LoadNextGame.
    static inline engine::Static<bool> isRestart{false};
    static inline engine::Static<engine::Ref<Loader>> instance;
    // Set once the splash has faded out and been hidden.
    bool gameSplashLoaded = false;
    static constexpr const char* PREFS_ADCOUNTER = "PREFS_ADCOUNTER";
    // Frames left in the splash fade.
    int frame = 60;

    // Loads the game scene and the current level again behind the cover; every second
    // call shows an advert. With no loader these fail the calling step with an error on
    // the log, after isRestart has been set.
    static void LoadNextGame();
    static void RestartGame();
    static bool IsRestarted() { return isRestart; }

    void Awake() override;
    void Start() override;

  private:
    // The stored level index (negative reads as 0), and the loads since the last advert.
    int currentSceneIndex() const;
    int currentAdCounter() const;

    static void LoadGame(bool restart);
    void AddToAdCounter();
    void EnableLoadingImage();
    engine::SceneObject& CoverRoot() const;
    std::string ChooseLevelScene();
    engine::Routine LoadSceneAsync();
    engine::Routine DisableLoadingImage();
    engine::Routine ShowGameSplash();
};
