#pragma once
// Switches the screens with the game state and keeps the coins scored in this level: the
// home screen until play starts, the in-game screen while playing, and at the end the
// game-over screen with the win or the lose screen showing the score.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace com::bramvik::game {

class LoseScreen;
class WinScreen;

class UImanager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> homeScreen;
    engine::Ref<engine::SceneObject> inGameScreen;
    engine::Ref<engine::SceneObject> gameOverScreen;
    engine::Ref<WinScreen> winScreen;
    engine::Ref<LoseScreen> loseScreen;
    engine::Ref<engine::Text> levelText_HomeSCreen;
    int score = 0;
    static inline engine::Static<engine::Ref<UImanager>> instance;

    // With no manager these fail the calling step with an error on the log.
    static void IncreaseScore(int _score);
    static int GetCurrentScore();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnInGame();
    void OnGameOver(bool _iswin);
};

}  // namespace com::bramvik::game
