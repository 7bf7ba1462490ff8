#pragma once
// Checks the authored content under an assets folder the way the game uses it: every file
// loads without an error and every reference in it resolves; the build list names files
// that exist; every level of the loader's list has its rooms, keeps its grid objects on
// points of its own grid and leaves the game scene's single components to the game scene.
// Each finding names the file (relative to the assets folder) and the fault.
#include <filesystem>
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
    };

    explicit ContentCheck(std::filesystem::path assets);

    // Runs every check on a fresh world; the findings in the order they were found.
    std::vector<Finding> Run();

    // The loader's level list as the launch scene authors it (empty without one).
    const std::vector<std::string>& levels() const { return levels_; }

  private:
    void CheckFiles();
    void CheckFile(const std::filesystem::path& relative);
    void CheckScene(const std::string& name);
    void CheckBuildList();
    void CheckLevels();
    void CheckLevel(const std::string& name);
    void CheckSceneReferences(const engine::Scene& scene, const std::string& file);
    // Builds the scene's objects without waking them, so nothing of the game runs.
    engine::Scene* BuildQuietly(const std::string& name, const std::string& file);
    void Fault(const std::string& file, std::string text);
    void Warn(const std::string& file, std::string text);
    // Every error logged since the last call becomes a fault of `file`; false when none.
    bool TakeLoggedErrors(const std::string& file);

    std::filesystem::path assets_;
    std::vector<Finding> findings_;
    std::vector<std::string> levels_;
};
