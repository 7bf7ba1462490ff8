/*
 * Publishes the screens, the scene loader and the advert classes to two registries. The type
 * registry ties a component or asset name to its type and each field name to a member; the method
 * registry ties a type name and a method name to a function. The strings are separate from the C++
 * names, so a renamed member must keep its old string for existing data to go on matching.
 */
#include "game/UI/RegisterUI.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/CurrencyHandler.h"
#include "game/UI/LoseScreen.h"
#include "game/UI/PauseMenu.h"
#include "game/UI/UImanager.h"
#include "game/UI/WinScreen.h"
#include "game/Utils/AdController.h"
#include "game/Utils/AdSettings.h"
#include "game/Utils/Loader.h"

using com::bramvik::ad::AdController;
using com::bramvik::ad::AdSettings;
using com::bramvik::game::CurrencyHandler;
using com::bramvik::game::LoseScreen;
using com::bramvik::game::PauseMenu;
using com::bramvik::game::UImanager;
using com::bramvik::game::WinScreen;
using engine::MethodRegistry;
using engine::TypeRegistry;

void RegisterUI() {
    // The score is registered beside the references, and IncreaseScore adds to whatever value it
    // starts with. The unusual capitals in levelText_HomeSCreen are part of the key.
    TypeRegistry::RegisterComponent<UImanager>("UImanager")
        .Field("homeScreen", &UImanager::homeScreen)
        .Field("inGameScreen", &UImanager::inGameScreen)
        .Field("gameOverScreen", &UImanager::gameOverScreen)
        .Field("winScreen", &UImanager::winScreen)
        .Field("loseScreen", &UImanager::loseScreen)
        .Field("levelText_HomeSCreen", &UImanager::levelText_HomeSCreen)
        .Field("score", &UImanager::score);
    TypeRegistry::RegisterComponent<WinScreen>("WinScreen")
        .Field("CoinText", &WinScreen::CoinText)
        .Field("continueButton", &WinScreen::continueButton)
        .Field("levelText", &WinScreen::levelText);
    TypeRegistry::RegisterComponent<LoseScreen>("LoseScreen")
        .Field("ScoreText", &LoseScreen::ScoreText)
        .Field("restartButton", &LoseScreen::restartButton)
        .Field("levelText", &LoseScreen::levelText);
    // The flight's timings and the scatter are compile-time constants and so have no entry here.
    // flyingCoins needs at least one element, because FlyCoins copies the first when it runs
    // short.
    TypeRegistry::RegisterComponent<CurrencyHandler>("CurrencyHandler")
        .Field("XP_CommonScreen", &CurrencyHandler::XP_CommonScreen)
        .Field("menuCoin", &CurrencyHandler::menuCoin)
        .Field("flyingCoins", &CurrencyHandler::flyingCoins);
    // WinScreen::Awake also attaches this handler to its button in code; the entry makes it
    // reachable by name as well. The same holds for the lose screen's handler below.
    MethodRegistry::Add<WinScreen>("WinScreen", "OnContinueButtonClicked",
                                   &WinScreen::OnContinueButtonClicked);
    MethodRegistry::Add<LoseScreen>("LoseScreen", "OnRestartButtonClicked",
                                    &LoseScreen::OnRestartButtonClicked);
    TypeRegistry::RegisterComponent<PauseMenu>("PauseMenu")
        .Field("panel", &PauseMenu::panel)
        .Field("soundLabel", &PauseMenu::soundLabel)
        .Field("soundOnText", &PauseMenu::soundOnText)
        .Field("soundOffText", &PauseMenu::soundOffText);
    // PauseMenu adds no button listeners of its own, so its four actions are offered by name here.
    MethodRegistry::Add<PauseMenu>("PauseMenu", "Pause", &PauseMenu::Pause);
    MethodRegistry::Add<PauseMenu>("PauseMenu", "Resume", &PauseMenu::Resume);
    MethodRegistry::Add<PauseMenu>("PauseMenu", "Restart", &PauseMenu::Restart);
    MethodRegistry::Add<PauseMenu>("PauseMenu", "ToggleSound", &PauseMenu::ToggleSound);

    // The scene loader and the advert controller that the screens drive.
    TypeRegistry::RegisterComponent<Loader>("Loader")
        .Field("sceneNames", &Loader::sceneNames)
        .Field("LoadingImage", &Loader::LoadingImage)
        .Field("splashImage", &Loader::splashImage)
        .Field("gameSceneName", &Loader::gameSceneName);
    // These are static members, so they are registered without an instance; the screens also call
    // them directly.
    MethodRegistry::AddStatic<Loader>("Loader", "LoadNextGame", &Loader::LoadNextGame);
    MethodRegistry::AddStatic<Loader>("Loader", "RestartGame", &Loader::RestartGame);
    TypeRegistry::RegisterComponent<AdController>("AdController")
        .Field("_useTestAdId", &AdController::_useTestAdId);
    MethodRegistry::Add<AdController>("AdController", "ShowAd", &AdController::ShowAd);
    // An asset rather than a component: AdController fetches it through AdSettings::Default() and
    // picks one of the two ids by _useTestAdId.
    TypeRegistry::RegisterAsset<AdSettings>("AdSettings")
        .Field("testInterstitialUnitId", &AdSettings::testInterstitialUnitId)
        .Field("productionInterstitialUnitId", &AdSettings::productionInterstitialUnitId);
}
