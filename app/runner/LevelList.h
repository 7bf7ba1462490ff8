#pragma once
// The game's levels as the launch scene's loader lists them, read from the scene file (no
// object is built), and which scenes are levels: a level holds a grid and none of the game
// scene's own systems, so it cannot run alone and is played inside the game scene.
#include <set>
#include <string>
#include <string_view>
#include <vector>

class LevelList {
  public:
    // The level the loader plays once the stored index has run past its list.
    static constexpr const char* randomLevel = "Level_X";
    // The components the game scene holds once for every level.
    static const std::set<std::string, std::less<>>& gameSceneSingles();

    // The loader's list and game scene in the launch scene `bootScene` of the current
    // assets folder; empty when it has none (or its file is unreadable).
    static LevelList Read(std::string_view bootScene);

    const std::vector<std::string>& sceneNames() const { return sceneNames_; }
    const std::string& gameScene() const { return gameScene_; }
    // An entry of the loader's list, or the random level.
    bool Lists(std::string_view scene) const;

    // Whether the scene's file, as authored, holds a grid and no game-scene system.
    static bool IsLevelScene(std::string_view scene);

  private:
    std::vector<std::string> sceneNames_;
    std::string gameScene_ = "GameScene";
};
