#include "game/UI/WinScreen.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/Utils/GameConst.h"
#include "game/Utils/Loader.h"

namespace com::bramvik::game {

void WinScreen::Awake() {
    continueButton->onClick.AddListener([this] { OnContinueButtonClicked(); }, this);
}

void WinScreen::OnDestroy() {
    // The button may have gone first, as a scene is torn down; its listeners went with it.
    if (continueButton) continueButton->onClick.RemoveAllListeners();
}

void WinScreen::OnEnable() {
    // From nothing to full size. Tweens first move on the next frame, so the start is set
    // here and now: the screen never shows at its old size.
    if (pop_.IsActive()) pop_.Kill();
    transform().SetLocalScale(glm::vec3(0));
    pop_ =
        engine::Tweens::Scale(transform(), glm::vec3(1), popDuration).SetEase(engine::Ease::Linear);
}

void WinScreen::ShowScreen(WinData _winData) {
    gameObject().SetActive(true);
    CoinText->SetText(fmt::format("<sprite=0> {0}", _winData.Coins));
    levelText->SetText(GameConst::LEVEL_PREFIX +
                       std::to_string(LevelWinHandler::currentLevelText.get()));
}

void WinScreen::OnContinueButtonClicked() {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string activeName = active ? active->name() : std::string();
    if (activeName.find("AdLevel") != std::string::npos) {
        engine::SceneManager::LoadScene(activeName, engine::LoadSceneMode::Single);
        return;
    }
    Loader::LoadNextGame();
}

}  // namespace com::bramvik::game
