/*
 * Writes a small set of JSON assets into a temporary folder and prepares the scene that the coin
 * tests run on. The folder is made when its path is first asked for and stays until the process
 * ends, so the tests of one run share its files. SetUp registers the component types first and
 * then points the resource loader at the folder. The helpers build objects inactive where a
 * component needs its fields before it wakes, and activate them last.
 */
#include "tests/game/Coins/CoinAssets.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "engine/data/Resources.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/RegisterCoins.h"
#include "game/GameLogic/UIFXCaller.h"
#include "game/RegisterGame.h"
#include "game/ScriptedPFX/RegisterScriptedPFX.h"
#include "game/UI/UImanager.h"
#include "game/Utils/EventHookInvoker.h"
#include "game/Utils/RegisterPool.h"

namespace coinstest {
namespace {

// The numbers are repeated as constants in the header, for example 1.5 as kRiseFast and 3 as
// kPaceSlow, so both have to change together. The comment inside is part of the text, which means
// the reader must accept comments in JSON.
constexpr const char* kSettings = R"({
  "type": "GameVariables",
  "negatingStatusMask": [9],
  "winScreenDelay": 1,
  "characterUpdateDelay": 0.05,
  "riseFXFast": {"effectEndValue": [0, 1.5, 0], "effectDuration": 0.5, "effectEase": "Linear"},
  "riseFXSlow": {"effectEndValue": [0, 0.5, 0], "effectDuration": 1.0, "effectEase": "Linear"},
  // The end value is never used by the shrink: a wrong one shows if it were.
  "scaleOutFX": {"effectEndValue": [7, 7, 7], "effectDuration": 0.25, "effectEase": "Linear"},
  "counterFrequencyFast": 1,
  "counterFrequencySlow": 3,
  "fromLoader": false
})";

constexpr const char* kCoinTemplate = R"({"object": {"name": "Coin", "components": []}})";
// Without gravity a body moves only when pushed, and the mass of 2 makes a velocity half of the
// impulse.
constexpr const char* kBodyCoinTemplate = R"({"object": {"name": "BodyCoin", "components": [
  {"type": "Rigidbody2D", "gravityScale": 0, "mass": 2}]}})";
constexpr const char* kRisingCoinTemplate = R"({"object": {"name": "RisingCoin", "components": [
  {"type": "ProductivityFX"}]}})";
constexpr const char* kRisingCoinSlowTemplate = R"({"object": {"name": "RisingCoinSlow",
  "components": [{"type": "ProductivityFX", "loseFX": true}]}})";
// A pooler in a template: its fields as a scene file gives them, its spawn position itself.
constexpr const char* kSpawnerTemplate = R"({"object": {"name": "Spawner", "id": "spawner",
  "components": [{"type": "AmazingPooler", "SpawnableObject": "BodyCoin", "PoolSize": 2,
    "SpawnPosition": "#spawner", "PositionOffsets": [0, 1, 0], "ApplyForceOnSpawn": true,
    "Force": [0, 4], "ForceMode": "Impulse", "LifeTime": 0.5}]}})";

void Write(const std::filesystem::path& file, const char* text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone reads it.
    std::ofstream(file) << text;
}

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::random_device seed;
        // The random name keeps test processes that run at the same time out of each other's
        // folders.
        path = std::filesystem::temp_directory_path() /
               ("moodgrid-coins-" + std::to_string(seed()) + std::to_string(seed()));
        Write(path / "Resources/Settings/DefaultSettings.json", kSettings);
        Write(path / "Templates/Coin.json", kCoinTemplate);
        Write(path / "Templates/BodyCoin.json", kBodyCoinTemplate);
        Write(path / "Templates/RisingCoin.json", kRisingCoinTemplate);
        Write(path / "Templates/RisingCoinSlow.json", kRisingCoinSlowTemplate);
        Write(path / "Templates/Spawner.json", kSpawnerTemplate);
    }
    ~Folder() {
        // The overload with an error code does not throw on a file system error. An exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& AssetsFolder() {
    // A local static is built on the first call and destroyed at normal exit, so the returned
    // reference holds for the whole run.
    static const Folder folder;
    return folder.path;
}

void CoinTest::SetUp() {
    SceneTest::SetUp();
    engine::RegisterPhysics2D();
    engine::Physics2D::Install();  // after the engine's own physics, as at start-up
    RegisterGame();
    RegisterPool();
    RegisterCoins();
    RegisterScriptedPFX();
    engine::Resources::SetAssetsRoot(AssetsFolder());
}

engine::SceneObject& CoinTest::CreateInactive(const std::string& name) {
    engine::SceneObject& object = Create(name);
    object.SetActive(false);
    return object;
}

void CoinTest::MakeEffectCaller() {
    auto& effects = Create("Effects").AddComponent<EventHookInvoker>();
    effects.Events.push_back({"CoinPop", engine::Hook()});
    // The listener goes on the stored entry, before the next push_back makes back() mean another
    // one. It captures the fixture, which therefore has to outlive the invoker.
    effects.Events.back().UEvent->AddListener([this] { pops++; });
    effects.Events.push_back({"HeartFaces", engine::Hook()});
    Create("Caller").AddComponent<UIFXCaller>().fxCaller = &effects;
}

CoinCounter& CoinTest::MakeCounter(LevelStarter& starter) {
    engine::SceneObject& object = CreateInactive("Counter");
    auto& counter = object.AddComponent<CoinCounter>();
    counter.coinField = &Create("CoinText").AddComponent<engine::Text>();
    counter.UIFXLabel = "CoinPop";
    counter.levelStarter = &starter;
    // Comes last, because the counter may read its text field and starter as soon as it wakes.
    object.SetActive(true);
    return counter;
}

void CoinTest::MakeScoreKeeper() {
    using com::bramvik::game::UImanager;
    UImanager::instance = &CreateInactive("Screens").AddComponent<UImanager>();
}

std::string CoinTest::Shown(const CoinCounter& counter) {
    return counter.coinField->text;
}

}  // namespace coinstest
