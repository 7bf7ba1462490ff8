#include "game/GameLogic/CoinCounter.h"

#include <string>

#include "engine/core/MissingReference.h"
#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/UI/UImanager.h"

namespace {

constexpr const char* kCoinsKey = "Coins";

}  // namespace

void CoinCounter::Awake() {
    gameVariables = GameVariables::Default();
    if (!gameVariables)
        throw engine::MissingReference("the settings asset Settings/DefaultSettings is absent");
    if (!gameVariables->fromLoader) {
        LoadCoins();
        return;
    }
    // Through the scene loader the level comes in a load after this one: load the coins
    // at every load, listening once only.
    engine::SceneManager::sceneLoaded.Unsubscribe(*this, &CoinCounter::DummyPath);
    engine::SceneManager::sceneLoaded.Subscribe(*this, &CoinCounter::DummyPath);
}

void CoinCounter::OnDestroy() {
    engine::SceneManager::sceneLoaded.Unsubscribe(*this, &CoinCounter::DummyPath);
    // Coins that landed after the save would otherwise be lost: keep the total they made.
    // The score the screens were handed stays as it was.
    if (coinSaved_ && storedCoinCount && currentCoinCount_ > *storedCoinCount)
        engine::Preferences::SetInt(kCoinsKey, currentCoinCount_);
}

void CoinCounter::DummyPath(engine::Scene& /*scene*/, engine::LoadSceneMode /*mode*/) {
    LoadCoins();
}

void CoinCounter::LoadCoins() {
    currentCoinCount_ = engine::Preferences::GetInt(kCoinsKey, 0);
    ShowCoins();
}

void CoinCounter::PlusOne() {
    UIFXCaller::instance.get()->CallEffect(UIFXLabel);
    IncreaseCoins();
}

void CoinCounter::IncreaseCoins() {
    currentCoinCount_++;
    levelCoins_++;
    ShowCoins();
}

void CoinCounter::ShowCoins() {
    coinField->text = std::to_string(currentCoinCount_);
}

void CoinCounter::Update() {
    if (!coinSaved_ && levelStarter->ended()) SaveCoins();
}

void CoinCounter::SaveCoins() {
    coinSaved_ = true;
    com::bramvik::game::UImanager::IncreaseScore(levelCoins_);
    engine::Preferences::SetInt(kCoinsKey, currentCoinCount_);
    storedCoinCount = currentCoinCount_;
}
