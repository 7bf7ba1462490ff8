#pragma once
// The coin tests' own assets folder: a settings asset with round numbers and the pooled
// templates, written once into a temporary folder and removed at exit.
#include <filesystem>

#include "tests/testkit/SceneTest.h"

class CoinCounter;
class LevelStarter;

namespace coinstest {

// Template paths in that folder.
inline constexpr const char* kCoin = "Coin";                      // a bare object
inline constexpr const char* kBodyCoin = "BodyCoin";              // with a Rigidbody2D
inline constexpr const char* kRisingCoin = "RisingCoin";          // a ProductivityFX
inline constexpr const char* kRisingCoinSlow = "RisingCoinSlow";  // the same with loseFX
inline constexpr const char* kSpawner = "Spawner";                // an AmazingPooler of BodyCoin

// The settings written there.
inline constexpr float kRiseFast = 1.5f;  // the fast rise's height, in 0.5 s
inline constexpr float kRiseFastDuration = 0.5f;
inline constexpr float kRiseSlow = 0.5f;  // the slow rise's height, in 1 s
inline constexpr float kRiseSlowDuration = 1.0f;
inline constexpr float kShrinkDuration = 0.25f;
inline constexpr float kPaceFast = 1.0f;  // seconds between coins
inline constexpr float kPaceSlow = 3.0f;

const std::filesystem::path& AssetsFolder();

// A scene test on that folder, with the engine, the game and the coins registered and
// the 2D bodies stepping.
class CoinTest : public testkit::SceneTest {
  protected:
    void SetUp() override;
    // A root object made inactive, so that fields can be set before its Awake.
    static engine::SceneObject& CreateInactive(const std::string& name);
    // The scene's effect caller; it counts the coin effect "CoinPop" in `pops`.
    void MakeEffectCaller();
    // A counter showing in a text field of its own and firing "CoinPop" for each coin.
    static CoinCounter& MakeCounter(LevelStarter& starter);
    static std::string Shown(const CoinCounter& counter);
    // The screens' keeper of the level's score, without the screens: never awake, it is
    // made the instance by hand.
    static void MakeScoreKeeper();

    int pops = 0;
};

}  // namespace coinstest
