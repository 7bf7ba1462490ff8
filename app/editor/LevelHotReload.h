#pragma once
// Hot reload while a level plays (the game's window, a `--scene` or `--level` run): it
// watches the files of the loaded scenes of the build, and when one changes on disk and
// has stood still, checks that it still loads. A level file that loads restarts the level
// as the loader's restart does (Loader::RestartGame: coins kept, the advert counter and the
// analytics as for a restart); with no loader in play, the changed scene is loaded again in
// its place. A file that no longer loads leaves everything running as it was and logs
//   Hot reload: <file>:<line>: <field>: <what>; the level goes on as it was
// Call Update once a frame with the unscaled frame time.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {
class FileWatcher;
}

class LevelHotReload {
  public:
    LevelHotReload();
    ~LevelHotReload();
    LevelHotReload(const LevelHotReload&) = delete;
    LevelHotReload& operator=(const LevelHotReload&) = delete;

    // Polls the files (of the scenes loaded when it was made, and of those loaded since);
    // true when it restarted or reloaded something this call.
    bool Update(double elapsedSeconds);
    // What the last refused reload said (the log line's middle part), or empty.
    const std::string& lastFault() const { return lastFault_; }
    // Reloads done since the start.
    int reloads() const { return reloads_; }

  private:
    void Watch();
    bool Reload(const std::string& sceneName);

    std::map<std::string, std::unique_ptr<engine::FileWatcher>> watchers_;
    std::string lastFault_;
    int reloads_ = 0;
};
