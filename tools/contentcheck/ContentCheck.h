#pragma once
// Checks the authored content under an assets folder the way the game uses it: every file
// loads without an error and every reference in it resolves; the build list names files
// that exist; every level of the loader's list has its rooms, keeps its grid objects on
// points of its own grid and leaves the game scene's single components to the game scene,
// and, booted into as a player, shows whole on tall, reference and wide screens (Framing),
// is not won at its start (nor, from the third level on, by one drag) and is won by the
// autoplayer. Rows lined up by a layout helper are saved as it lays them out. The random
// level "Level_X" is checked layout by layout (its characters and objects built as its
// randomizer expects, the grids' saved point lists as the grids gather them), won by the
// autoplayer, and set up under many seeds: none may be proven unwinnable or left unsolved,
// and (over a pass of 2000 set-ups or more) under 2 % won at the start.
// Each finding names the file (relative to the assets folder) and the fault.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class ContentCheck {
  public:
    struct Finding {
        bool fault = true;  // false: a warning, the content still works
        std::string file;
        std::string text;
        int line = 0;  // the line of the file it is on, 0 when it is about the whole file
    };

    // Set-ups of the random level in a plain run; the full pass asks for 10,000.
    static constexpr int defaultSeeds = 200;

    explicit ContentCheck(std::filesystem::path assets);

    // How many seeds the random level is set up under (0: none), over how many processes.
    void SetSeedPass(int seeds, int jobs) {
        seeds_ = seeds;
        jobs_ = jobs;
    }
    // The seed pass's figures, as text (empty when it did not run).
    const std::string& seedPassReport() const { return seedPassReport_; }

    // Runs every check on a fresh world; the findings in the order they were found.
    std::vector<Finding> Run();

    // "1 error", "2 errors": a count with its noun.
    static std::string Count(std::size_t n, const std::string& noun);

    // The loader's level list as the launch scene authors it (empty without one).
    const std::vector<std::string>& levels() const { return levels_; }

  private:
    void CheckFiles();
    void CheckFile(const std::filesystem::path& relative);
    void CheckScene(const std::string& name);
    void CheckLayouts(const engine::Scene& scene, const std::string& file);
    void CheckBuildList();
    void CheckLevels();
    // The level's own data; false when it is too broken to be played.
    bool CheckLevel(const std::string& name);
    // Boots into the level as a player: not won at its start, from the third level on not
    // won by one drag, and won by the autoplayer.
    void CheckPlay(int index, const std::string& name);
    // The saved point lists of the scene's grids, where they have one, hold what the grids
    // gather.
    void CheckSavedPoints(const std::string& name);
    void CheckRandomLevel();
    void CheckRandomLevelData(const std::string& file);
    void CheckSeedPass(const std::string& file);
    // A headless run from the launch scene with the stored level index at `level`; its
    // summary, or {"failed": why}.
    nlohmann::json Boot(int level, bool autoplay, const std::function<void()>& beforeQuit,
                        std::uint64_t seed = 1);
    // Boots into the random level under a few seeds until each of its layouts has shown,
    // and checks the framing of each.
    void CheckRandomLayoutsFraming(const std::string& file);
    std::size_t FaultCount() const;
    void CheckSceneReferences(const engine::Scene& scene, const std::string& file);
    // Builds the scene's objects without waking them, so nothing of the game runs.
    engine::Scene* BuildQuietly(const std::string& name, const std::string& file,
                                bool reportErrors = true);
    void Fault(const std::string& file, std::string text, int line = 0);
    void Warn(const std::string& file, std::string text);
    // Every error logged since the last call becomes a fault of `file`; false when none.
    bool TakeLoggedErrors(const std::string& file);

    std::filesystem::path assets_;
    std::vector<Finding> findings_;
    std::vector<std::string> levels_;
    int seeds_ = defaultSeeds;
    int jobs_ = 1;
    std::string seedPassReport_;
};
