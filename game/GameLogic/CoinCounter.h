#pragma once
// The level's coin counter: shows the player's coin total, fires a named effect for each
// coin, and once the level has ended stores the total under "Coins" and hands the
// level's coins to the screens as the score.
#include <optional>
#include <string>

#include "engine/core/Component.h"

class GameVariables;
class LevelStarter;
namespace engine {
class Scene;
class Text;
enum class LoadSceneMode;
}  // namespace engine

class CoinCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> coinField;
    std::string UIFXLabel;
    engine::Ref<LevelStarter> levelStarter;

    int currentCoinCount() const { return currentCoinCount_; }
    int levelCoins() const { return levelCoins_; }
    bool coinSaved() const { return coinSaved_; }

    // One coin counted: the effect named UIFXLabel fires, both counts go up.
    void PlusOne();
    // Hands the level's coins to the screens and stores the total; once by itself.
    void SaveCoins();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void LoadCoins();
    void IncreaseCoins();
    void ShowCoins();
    void DummyPath(engine::Scene& scene, engine::LoadSceneMode mode);
    void GameStatesManagerOnGameOver(bool _iswin);
    void StoreLateCoins();

    int currentCoinCount_ = 0;
    int levelCoins_ = 0;
    GameVariables* gameVariables = nullptr;
    bool coinSaved_ = false;
    std::optional<int> storedCoinCount;  // what the save wrote under "Coins"
};
